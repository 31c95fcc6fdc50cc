/*
 * Builds a scratch project in the constructor and deletes its folder in the destructor. The
 * constructor first copies the largest sample device descriptions into the IODD folder, decodes
 * them, and enables and places their items. It then saves the channel configuration. Only after
 * that does it write an object table whose rows point at the input and output places gathered
 * along the way. `complete` is set as the very last step, so a failed save or an empty place list
 * returns early and leaves it false.
 */
#pragma once
// A full project for the internal-array benchmarks: eight IO-Link ports with the eight
// largest sample devices (from ../shared/iodd, copied into a scratch project), placed as
// the channel editor places them, pin 2 read, every event and up to 55 parameters of at most
// 16 bits of each enabled with write and read places (as many as auto-place can pack above
// byte 512); 2000 objects, 1000 read objects over the input items and 1000 write objects
// over the outputs and the parameters' write places. Removed at exit.
#include "iodd/TIODD.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kestrion::bench {

class FullArrayProject {
public:
    static constexpr int Ports = 8;
    static constexpr std::size_t Parameters = 55; // per port
    static constexpr int Objects = 1000;          // per table

    std::filesystem::path dir;
    // Left false when the save fails, when no input or no output place was collected, or when
    // fewer than eight device files were found.
    bool complete = false; // all eight devices were found and read

    FullArrayProject() {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() /
              ("kestrion-bench-array-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "IODD");
        write("ParGen.xml", "<Par_Gen><BACnet_Type>0</BACnet_Type><IOLink_SelectDevice>"
                            "GX30412-A1-8A</IOLink_SelectDevice></Par_Gen>");
        const std::vector<fs::path> devices = largest_devices();
        IOLinkChannels set = make_channels({Ports, 0});
        // Every port starts disabled, and only a device that decodes switches its channel to
        // IO-Link below, so a failed decode leaves that port unused.
        for (TChannel_IOLink& c : set.channels)
            c.Pin4Mode = "Disable";
        std::vector<long long> inputs, outputs;
        for (std::size_t k = 0; k < devices.size(); ++k) {
            const std::string name = "device-" + std::to_string(k + 1) + ".xml";
            fs::copy_file(devices[k], dir / "IODD" / name);
            auto iodd = std::make_unique<TIODD>();
            iodd->StandardDef_Path = shared() / "stddef";
            // A device that fails to decode is skipped, though its copy stays in the IODD folder.
            if (!iodd->Decode_IODD(dir / "IODD" / name, false)) continue;
            TChannel_IOLink& c = set.channels[k];
            c.IODD_File = name;
            c.Pin4Mode = "IO-Link";
            set.IODD_List[k] = std::move(iodd);
            // The returned value is used as pin 2's position just below.
            const long long status = Place_Device_Items(set, static_cast<int>(k));
            c.ReadPin2 = "Y";
            c.Pin2_Pos = std::to_string(status);
            c.Pin2_Bit = "0";
            for (TEventObjValue& e : c.Event_List)
                e.Enable = true;
            std::size_t enabled = 0;
            for (TVarObjValue& v : c.Var_List) {
                if (enabled == Parameters) break;
                // The "0" prefix lets an empty Dimension parse as 0 and pass, while "16" becomes
                // "016" and still counts as 16 bits; anything wider is skipped without using up
                // one of the 55 slots.
                if (std::stoll("0" + v.Dimension) > 16) continue;
                // Each port gets a block of 160 starting at 512, two per enabled parameter: port
                // 2's fourth parameter lands at 512 + 320 + 6 = 838, and 55 parameters reach at
                // most 512 + 160k + 108, so blocks never overlap.
                const long long at =
                    512 + 160 * static_cast<long long>(k) + 2 * static_cast<long long>(enabled++);
                v.Enable = true;
                v.Position = std::to_string(at);
                v.Bit = "0";
                v.ReadPos = std::to_string(at);
                v.ReadBit = "0";
                outputs.push_back(at);
            }
            // A device without process data on a side has a null list and adds no places.
            if (c.ProcDataIn_List)
                for (const auto& i : *c.ProcDataIn_List)
                    inputs.push_back(std::stoll(i.position));
            if (c.ProcDataOut_List)
                for (const auto& o : *c.ProcDataOut_List)
                    outputs.push_back(std::stoll(o.position));
        }
        Add_Name_to_Configuration(set);
        // The empty checks also guard the modulo in the object loops below, which would divide by
        // zero on an empty list.
        if (!Save_Configuration(set, dir) || inputs.empty() || outputs.empty()) return;

        std::string objects = "<BACnet_to_Modbus><BACnet_in_Read>";
        // Rows cycle through the collected places: with 300 inputs, object 450 reads inputs[150].
        for (int i = 0; i < Objects; ++i)
            objects +=
                object_row("Analog Input", inputs[static_cast<std::size_t>(i) % inputs.size()]);
        objects += "</BACnet_in_Read><BACnet_in_Write>";
        for (int i = 0; i < Objects; ++i)
            objects +=
                object_row("Analog Out", outputs[static_cast<std::size_t>(i) % outputs.size()]);
        write("BACnet_Slave_SetAccess.xml", objects + "</BACnet_in_Write></BACnet_to_Modbus>");
        complete = devices.size() == Ports;
    }
    ~FullArrayProject() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Copies are deleted because every destructor removes `dir`, which would pull the folder from
    // under a remaining copy.
    FullArrayProject(const FullArrayProject&) = delete;
    FullArrayProject& operator=(const FullArrayProject&) = delete;

    // Every file of the project; without the device copies when `withDevices` is false.
    std::vector<std::filesystem::path> files(bool withDevices = true) const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() &&
                (withDevices || entry.path().parent_path().filename() != "IODD"))
                out.push_back(entry.path());
        return out;
    }

private:
    static std::filesystem::path shared() {
        return std::filesystem::path(KESTRION_SHARED_DIR) / "iodd";
    }
    // Lists the .xml files of the sample folder, largest first, and keeps at most eight. The
    // error_code overload turns a missing folder into an empty list instead of an exception, so
    // the project is still built, with `complete` false.
    static std::vector<std::filesystem::path> largest_devices() {
        namespace fs = std::filesystem;
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(shared(), ec))
            if (e.is_regular_file() && e.path().extension() == ".xml") found.push_back(e.path());
        std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
            return fs::file_size(a) > fs::file_size(b);
        });
        found.resize(std::min<std::size_t>(found.size(), Ports));
        return found;
    }
    static std::string object_row(const char* type, long long position) {
        return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"95\" Position=\"" +
               std::to_string(position) +
               "\" Bit=\"0\" Length=\"2\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Object\"/>";
    }
    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream opens, writes and closes within this statement, replacing any
        // existing file.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

} // namespace kestrion::bench
