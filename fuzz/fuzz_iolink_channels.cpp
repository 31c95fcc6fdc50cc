// IOLink_SetAccess.xml reader, over one small device named "dev.xml" (a parameter record,
// an array, a record of process data in and out, events): any bytes load without a crash,
// what was loaded saves as a file that loads strictly, and from the second save on loading
// and saving change nothing (the first load may still settle values, as a fresh channel's
// empty pin mode becomes "Disable").
#include "iolink/ChannelFile.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>

namespace {

const char* const kDevice = R"(<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>
<ProfileBody><DeviceIdentity vendorName="V"/><DeviceFunction>
<DatatypeCollection><Datatype id="DT_Rec" xsi:type="RecordT" bitLength="24">
<RecordItem subindex="1" bitOffset="0"><SimpleDatatype xsi:type="BooleanT"/><Name textId="T1"/></RecordItem>
<RecordItem subindex="2" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="16"/><Name textId="T2"/></RecordItem>
</Datatype></DatatypeCollection>
<VariableCollection>
<Variable id="V_A" index="64" accessRights="rw"><Datatype xsi:type="ArrayT" count="3" subindexAccessSupported="true"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype><Name textId="T1"/></Variable>
<Variable id="V_R" index="65" accessRights="ro"><DatatypeRef datatypeId="DT_Rec"/><Name textId="T2"/></Variable>
</VariableCollection>
<ProcessDataCollection><ProcessData id="P"><ProcessDataIn id="PI" bitLength="24"><DatatypeRef datatypeId="DT_Rec"/><Name textId="T1"/></ProcessDataIn>
<ProcessDataOut id="PO" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8"/><Name textId="T2"/></ProcessDataOut></ProcessData></ProcessDataCollection>
<EventCollection><Event code="100" type="Warning"><Name textId="T1"/></Event><Event code="101" type="Error"><Name textId="T2"/></Event></EventCollection>
</DeviceFunction></ProfileBody>
<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2"/></TransportLayers></CommNetworkProfile>
<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="T1" value="One"/><Text id="T2" value="Two"/></PrimaryLanguage></ExternalTextCollection>
</IODevice>)";

const kestrion::TIODD& device() {
    static const kestrion::TIODD decoded = [] {
        kestrion::TIODD d;
        if (!d.Decode_IODD_Bytes(kDevice, false).ok()) __builtin_trap();
        return d;
    }();
    return decoded;
}

kestrion::IoddOpener opener() {
    return [](const std::string& name, kestrion::Result& why) -> std::unique_ptr<kestrion::TIODD> {
        if (name != "dev.xml") {
            why = kestrion::Result::missing("not in the fixture");
            return nullptr;
        }
        return std::make_unique<kestrion::TIODD>(device());
    };
}

// The file saved after loading `bytes`; `loaded` says whether they loaded without a
// problem (the reader loads strictly, so such bytes are strict XML).
std::string load_and_save(std::string_view bytes, bool* loaded = nullptr) {
    kestrion::IOLinkChannels set = kestrion::make_channels({4, 4});
    const kestrion::IOLinkLoad load = kestrion::Load_Configuration_Bytes(set, bytes, opener());
    if (loaded) *loaded = load.problem.ok();
    return kestrion::IOLink_SetAccess_xml(set);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string written = load_and_save(bytes);
    bool strict = false;
    const std::string settled = load_and_save(written, &strict);
    if (!strict) __builtin_trap();
    if (load_and_save(settled) != settled) __builtin_trap();
    return 0;
}
