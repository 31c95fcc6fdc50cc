/*
 * Compares two project snapshots file by file and turns each difference into a ProjectDifference
 * carrying a printable line. The four files of the project's steps are parsed on both sides and
 * flattened into keyed DiffRecords, which compare matches by key to tell changed fields, added
 * records and removed records apart. Every other file is compared by its bytes alone. An Emitter
 * is made per file and builds every line in one of two shapes: "file: place: caption: before ->
 * after" or "file: words". Unreadable sides are reported before any comparison, and a side that
 * cannot be parsed gets no field-level differences.
 */
#include "project/ProjectDiff.h"

#include "bacnet/DistributionTable.h"
#include "bacnet/ObjectTableFile.h"
#include "base/PathText.h"
#include "params/ParGenFile.h"
#include "project/DiffRecords.h"
#include "texts/MessageFormat.h"
#include "workspace/WorkspacePaths.h"
#include "xml/ProjectDocument.h"

#include <algorithm>
#include <unordered_map>

namespace kestrion {

namespace {

using Kind = ProjectDifference::Kind;

// Indices into the TextTable for the words of each kind of line; Text_Not_Shown stands in for the
// value of a secret field.
constexpr int Text_Added = 2270;
constexpr int Text_Removed = 2271;
constexpr int Text_Differs = 2272;
constexpr int Text_Unreadable_First = 2273;
constexpr int Text_Unreadable_Second = 2274;
constexpr int Text_Not_Shown = 2280;

// A value as the lines show it: an empty text as "", outer blanks inside quotes.
std::string shown(const std::string& value) {
    // Quotes make an empty value and leading or trailing blanks visible in the line: an empty
    // value prints as two quote marks and " 5" keeps its blank inside quotes, while 5 stays bare.
    if (value.empty() || value.front() == ' ' || value.back() == ' ') return '"' + value + '"';
    return value;
}

// Writes the differences of one file.
class Emitter {
public:
    Emitter(std::vector<ProjectDifference>& out, const TextTable& texts, std::string file)
        : out_(out), texts_(texts), file_(std::move(file)) {}

    void whole(Kind kind, std::string before = {}, std::string after = {}) {
        std::string words;
        switch (kind) {
        case Kind::Added:
            words = texts_[Text_Added];
            break;
        case Kind::Removed:
            words = texts_[Text_Removed];
            break;
        // A non-empty `before` selects the text naming the first project and is the message's
        // argument; otherwise `after` fills the text naming the second, so the reason for the
        // first side has to be non-empty to be attributed to it.
        case Kind::Unreadable:
            words = format_message(
                texts_[before.empty() ? Text_Unreadable_Second : Text_Unreadable_First],
                {before.empty() ? after : before});
            break;
        default:
            words = texts_[Text_Differs];
        }
        push(kind, {}, {}, std::move(before), std::move(after), file_ + ": " + words);
    }

    void changed(const std::string& place, const DiffField& a, const DiffField& b) {
        const std::string hidden = texts_[Text_Not_Shown];
        // A secret field is hidden in the stored before and after values as well as in the line;
        // the caption is taken from the second record.
        std::string before = a.secret ? hidden : a.value;
        std::string after = b.secret ? hidden : b.value;
        std::string line =
            file_ + ": " + place + ": " + b.caption + ": " + shown(before) + " -> " + shown(after);
        push(Kind::Changed, place, b.caption, std::move(before), std::move(after), std::move(line));
    }

    void record(Kind kind, const DiffRecord& r) {
        std::string summary;
        // Empty fields are left out; the others join as "caption = value" separated by commas, for
        // example "Name = Pump, Port = 2", and the line gets no ": " tail when every field is
        // empty.
        for (const DiffField& f : r.fields) {
            if (f.value.empty()) continue;
            if (!summary.empty()) summary += ", ";
            summary += f.caption + " = " + (f.secret ? texts_[Text_Not_Shown] : shown(f.value));
        }
        std::string line =
            file_ + ": " + r.place + ": " + texts_[kind == Kind::Added ? Text_Added : Text_Removed];
        if (!summary.empty()) line += ": " + summary;
        if (kind == Kind::Added)
            push(kind, r.place, {}, {}, std::move(summary), std::move(line));
        else
            push(kind, r.place, {}, std::move(summary), {}, std::move(line));
    }

private:
    void push(Kind kind, std::string place, std::string field, std::string before,
              std::string after, std::string line) {
        out_.push_back({kind, file_, std::move(place), std::move(field), std::move(before),
                        std::move(after), std::move(line)});
    }

    std::vector<ProjectDifference>& out_;
    const TextTable& texts_;
    std::string file_;
};

// Only the first record of `b` with each key is indexed, and a record of `a` whose key is absent
// or already matched counts as removed. So each extra copy of a duplicated key yields a Removed in
// `a` and an Added in `b`. Matched records compare fields by position, up to the shorter field
// list. Removed and Changed come in the order of `a`, then Added in the order of `b`.
void compare(const DiffRecords& a, const DiffRecords& b, Emitter& e) {
    // The views point into the keys of `b`, which stays alive for the whole call.
    std::unordered_map<std::string_view, std::size_t> inSecond;
    inSecond.reserve(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        inSecond.emplace(b[i].key, i);
    std::vector<bool> matched(b.size());
    for (const DiffRecord& ra : a) {
        const auto it = inSecond.find(ra.key);
        if (it == inSecond.end() || matched[it->second]) {
            e.record(Kind::Removed, ra);
            continue;
        }
        matched[it->second] = true;
        const DiffRecord& rb = b[it->second];
        const std::size_t n = std::min(ra.fields.size(), rb.fields.size());
        for (std::size_t f = 0; f < n; ++f)
            if (ra.fields[f].value != rb.fields[f].value)
                e.changed(rb.place, ra.fields[f], rb.fields[f]);
    }
    for (std::size_t i = 0; i < b.size(); ++i)
        if (!matched[i]) e.record(Kind::Added, b[i]);
}

// One side of a structured file: its bytes, or none when the project does not have it.
struct Side {
    const ProjectFile* file = nullptr;
    std::string_view bytes() const { return file ? std::string_view(file->bytes) : ""; }
};

// Reports a side whose file could not be parsed; true when one could not.
bool unparsed(const Result& first, const Result& second, Emitter& e) {
    // An empty reason becomes "?" because Emitter::whole chooses the first or second side's
    // wording by whether `before` is empty.
    if (!first) e.whole(Kind::Unreadable, first.message().empty() ? "?" : first.message());
    if (!second) e.whole(Kind::Unreadable, {}, second.message().empty() ? "?" : second.message());
    return !first || !second;
}

bool diff_pargen(Side a, Side b, const TextTable& t, Emitter& e) {
    // A missing side loads the default values rather than parsing an empty text, so a file only
    // one project has is compared field by field against those defaults.
    const auto load = [](Side s) { return s.file ? parse_ParGen(s.bytes()) : ParGenLoad{}; };
    const ParGenLoad la = load(a);
    const ParGenLoad lb = load(b);
    if (unparsed(la.problem, lb.problem, e)) return false;
    compare(pargen_records(la.values, t), pargen_records(lb.values, t), e);
    return true;
}

bool diff_objects(Side a, Side b, const TextTable& t, Emitter& e) {
    const auto load = [](Side s) {
        return s.file ? parse_object_tables(s.bytes(), false) : ObjectTablesLoad{};
    };
    const ObjectTablesLoad la = load(a);
    const ObjectTablesLoad lb = load(b);
    if (unparsed(la.problem, lb.problem, e)) return false;
    compare(table_records(la.tables.read, t[2108], t), table_records(lb.tables.read, t[2108], t),
            e);
    compare(table_records(la.tables.write, t[2109], t), table_records(lb.tables.write, t[2109], t),
            e);
    return true;
}

bool diff_distribution(Side a, Side b, const TextTable& t, Emitter& e) {
    const auto load = [](Side s) {
        return s.file ? parse_distribution_table(s.bytes()) : DistributionLoad{};
    };
    const DistributionLoad la = load(a);
    const DistributionLoad lb = load(b);
    if (unparsed(la.problem, lb.problem, e)) return false;
    compare(table_records(la.table, t[3900], t), table_records(lb.table, t[3900], t), e);
    return true;
}

std::size_t channel_count(pugi::xml_node root) {
    std::size_t n = 0;
    for (pugi::xml_node c = root.child("IO-Link_Channels").child("Channel"); c;
         c = c.next_sibling("Channel"))
        ++n;
    return n;
}

bool diff_channels(Side a, Side b, const TextTable& t, Emitter& e) {
    ProjectDocument da, db;
    if (a.file) parse_project_document(a.bytes(), da);
    if (b.file) parse_project_document(b.bytes(), db);
    if (unparsed(da.problem, db.problem, e)) return false;
    // Both record lists are built for the larger channel count, so a channel only one side has is
    // still compared.
    const std::size_t count = std::max(channel_count(da.root()), channel_count(db.root()));
    const std::vector<ChannelRecords> ca = channel_records(da.root(), count, t);
    const std::vector<ChannelRecords> cb = channel_records(db.root(), count, t);
    for (std::size_t k = 0; k < count; ++k) {
        compare(ca[k].own, cb[k].own, e);
        // Another device has other items: its file name says it, item by item would not.
        if (ca[k].device == cb[k].device) compare(ca[k].items, cb[k].items, e);
    }
    return true;
}

using StructuredDiff = bool (*)(Side, Side, const TextTable&, Emitter&);

struct Structured {
    std::string name;
    StructuredDiff diff;
};

// The project's own files in the order of the main window's steps.
std::vector<Structured> structured_files() {
    // An empty folder is passed only to learn the file names; filename() keeps the bare name,
    // which matches snapshot keys of files at the top of the project folder.
    const ProjectFiles files = project_files("");
    return {{path_text(files.File_ParGen.filename()), diff_pargen},
            {path_text(files.File_IOLink_SetAccess.filename()), diff_channels},
            {path_text(files.File_BACnet_Slave_SetAccess.filename()), diff_objects},
            {path_text(files.File_BACnet_BDT.filename()), diff_distribution}};
}

const ProjectFile* find(const ProjectSnapshot& s, const std::string& name) {
    const auto it = s.files.find(name);
    return it == s.files.end() ? nullptr : &it->second;
}

void diff_file(const std::string& name, const ProjectFile* a, const ProjectFile* b,
               StructuredDiff structured, const TextTable& texts,
               std::vector<ProjectDifference>& out) {
    if (!a && !b) return;
    const bool readable = (!a || a->problem.ok()) && (!b || b->problem.ok());
    if (a && b && readable && a->bytes == b->bytes) return;
    Emitter e(out, texts, name);
    // Unreadable and missing sides are reported first, and nothing more follows an unreadable
    // side. A structured diff that returns false has already reported a parse failure; when both
    // files exist, Differs follows it. A plain file present on both sides reaches Differs only
    // because its bytes differ.
    if (a && !a->problem.ok()) e.whole(Kind::Unreadable, a->problem.message());
    if (b && !b->problem.ok()) e.whole(Kind::Unreadable, {}, b->problem.message());
    if (!a) e.whole(Kind::Added);
    if (!b) e.whole(Kind::Removed);
    if (!readable) return;
    if (structured) {
        if (structured({a}, {b}, texts, e) || !a || !b) return;
    } else if (!a || !b) {
        return;
    }
    e.whole(Kind::Differs);
}

} // namespace

std::vector<ProjectDifference>
diff_projects(const ProjectSnapshot& first, const ProjectSnapshot& second, const TextTable& texts) {
    std::vector<ProjectDifference> out;
    const std::vector<Structured> structured = structured_files();
    for (const Structured& s : structured)
        diff_file(s.name, find(first, s.name), find(second, s.name), s.diff, texts, out);
    const auto is_structured = [&](const std::string& name) {
        return std::any_of(structured.begin(), structured.end(),
                           [&](const Structured& s) { return s.name == name; });
    };
    // Every other file, once, in the order of the paths.
    auto a = first.files.begin();
    auto b = second.files.begin();
    // Both maps are sorted by path, so the loop merges them: the smaller name is taken, and an
    // equal name takes both entries at once. For example, first {a, c} and second {b, c} visits a
    // (Removed), then b (Added), then c with both sides.
    while (a != first.files.end() || b != second.files.end()) {
        const bool takeA =
            b == second.files.end() || (a != first.files.end() && a->first <= b->first);
        const bool takeB =
            a == first.files.end() || (b != second.files.end() && b->first <= a->first);
        const std::string& name = takeA ? a->first : b->first;
        if (!is_structured(name))
            diff_file(name, takeA ? &a->second : nullptr, takeB ? &b->second : nullptr, nullptr,
                      texts, out);
        if (takeA) ++a;
        if (takeB) ++b;
    }
    return out;
}

} // namespace kestrion
