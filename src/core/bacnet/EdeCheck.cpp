#include "bacnet/EdeCheck.h"

#include "base/StringUtil.h"
#include "texts/MessageFormat.h"
#include "texts/TextEncoding.h"
#include "xml/ProjectDocument.h"

#include <map>
#include <set>

namespace kestrion {
namespace {

constexpr int kTextSameName = 2333;
constexpr int kTextSameKeyname = 2334;
constexpr int kTextNoName = 2335;
constexpr int kTextNameNotInCodePage = 2336;
constexpr int kTextDeviceInstance = 2337;
constexpr int kTextProjectNotInCodePage = 2338;
constexpr int kTextDeviceNameNotInCodePage = 2339;
constexpr int kTextSameAsDevice = 2340;

// Where an object is, as its findings name it.
struct Place {
    bool write = false;
    std::size_t row = 0; // from 0
};

class Checker {
public:
    Checker(const EdeSettings& settings, const TextTable& texts, EdeLayout layout)
        : settings_(settings), texts_(texts), layout_(layout),
          nameLength_(settings.desc32 ? 32 : 16) {}

    void file() {
        const std::string device(trim(ede_one_line(settings_.device_instance)));
        const auto instance = parse_integer(device);
        if (!instance || *instance < 0 || *instance > Max_Device_Instance)
            add(make_finding(texts_, kTextDeviceInstance, Severity::Warning,
                             {device, Max_Device_Instance}));
        if (!fits_windows_1252(settings_.project_name))
            add(make_finding(texts_, kTextProjectNotInCodePage, Severity::Warning,
                             {settings_.project_name}));
        if (layout_ == EdeLayout::Official) {
            const std::string deviceName = ede_one_line(settings_.device_name);
            if (!fits_windows_1252(deviceName))
                add(make_finding(texts_, kTextDeviceNameNotInCodePage, Severity::Warning,
                                 {deviceName}));
            if (!trim(deviceName).empty())
                names_.emplace(encode_windows_1252(deviceName), std::nullopt);
        }
    }

    // First pass: every name the file will hold, so that no proposal repeats a later one.
    void note(const EdeObject& o) {
        allNames_.insert(encode_windows_1252(utf8_prefix(o.mnemonic, nameLength_)));
    }

    void object(const EdeObject& o) {
        const Place here{o.write, o.row};
        const std::string name = utf8_prefix(o.mnemonic, nameLength_);
        if (trim(name).empty()) add(row_finding(here, kTextNoName, {}));
        if (!fits_windows_1252(o.mnemonic))
            add(row_finding(here, kTextNameNotInCodePage, {o.mnemonic}));

        // Names compare as the file holds them: two texts that differ only in characters the
        // code page cannot hold are the same name there.
        const std::string written = encode_windows_1252(name);
        if (!trim(written).empty()) {
            const auto [at, added] = names_.emplace(written, here);
            if (!added) {
                const std::string proposal = free_name(name);
                if (at->second)
                    add(row_finding(here, kTextSameName,
                                    {name, row_number(*at->second), table(*at->second),
                                     static_cast<long long>(nameLength_), proposal}));
                else
                    add(row_finding(here, kTextSameAsDevice, {name, proposal}));
            }
        }

        if (layout_ == EdeLayout::Own) {
            const std::string keyname =
                ede_one_line(settings_.device_instance) + "_" + o.mnemonic + "_" + o.instance;
            const auto [at, added] = keynames_.emplace(encode_windows_1252(keyname), here);
            if (!added)
                add(row_finding(here, kTextSameKeyname,
                                {keyname, row_number(at->second), table(at->second)}));
        }
    }

    std::vector<Finding> take() { return std::move(findings_); }

private:
    // The cut name shortened to leave room for "_2", "_3", ..., with the first number that
    // gives a name no object has yet; the object keeps it once renamed, as it fits the cut.
    std::string free_name(const std::string& name) {
        for (int n = 2;; ++n) {
            // Appended piece by piece: g++ 12 takes "_" + a temporary string for an
            // overlapping copy when it optimises (-Wrestrict).
            std::string suffix(1, '_');
            suffix += std::to_string(n);
            const std::size_t room =
                nameLength_ > suffix.size() ? nameLength_ - suffix.size() : std::size_t{0};
            std::string candidate = utf8_prefix(name, room);
            candidate += suffix;
            const std::string written = encode_windows_1252(candidate);
            if (!names_.count(written) && !allNames_.count(written) &&
                proposed_.insert(written).second)
                return candidate;
        }
    }

    std::string table(const Place& p) const { return texts_[p.write ? 2109 : 2108]; }
    static long long row_number(const Place& p) { return static_cast<long long>(p.row + 1); }

    Finding row_finding(const Place& p, int number, std::vector<MessageArg> rest) const {
        std::vector<MessageArg> args{row_number(p), table(p)};
        args.insert(args.end(), rest.begin(), rest.end());
        Finding f = make_finding(texts_, number, Severity::Warning, args);
        f.page = p.write ? 1 : 0;
        f.row = static_cast<int>(p.row);
        return f;
    }

    void add(Finding f) { findings_.push_back(std::move(f)); }

    const EdeSettings& settings_;
    const TextTable& texts_;
    EdeLayout layout_;
    std::size_t nameLength_;
    // Each name with the object that has it first (none: the device object).
    std::map<std::string, std::optional<Place>> names_;
    std::set<std::string> allNames_;
    std::set<std::string> proposed_; // names a finding has proposed already
    std::map<std::string, Place> keynames_;
    std::vector<Finding> findings_;
};

} // namespace

std::vector<Finding> check_ede(const ProjectDocument& objects, const EdeSettings& settings,
                               const TextTable& texts, EdeLayout layout) {
    if (!objects.problem) return {};
    Checker checker(settings, texts, layout);
    if (for_each_ede_object(objects, texts, [&](const EdeObject& o) { checker.note(o); }))
        return {};
    checker.file();
    for_each_ede_object(objects, texts, [&](const EdeObject& o) { checker.object(o); });
    return checker.take();
}

std::vector<Finding> check_ede(std::string_view objectFileBytes, const EdeSettings& settings,
                               const TextTable& texts, EdeLayout layout) {
    ProjectDocument document;
    parse_project_document(objectFileBytes, document);
    return check_ede(document, settings, texts, layout);
}

} // namespace kestrion
