#pragma once
// The parameter part of the synthetic device files the benchmarks read: record variables of
// three 16-bit items with permitted values, a name and description text for each, and menus
// of fifty references with a gradient. About 1 KB per variable.
#include <cstddef>
#include <string>

namespace kestrion::bench {

struct RecordVariables {
    std::string variables; // the Variable elements
    std::string texts;     // their Text elements
    std::string menus;     // the Menu elements
};

// `count` variables with ids `idPrefix` + number and indexes from 64, wrapping every
// `indexWrap` variables so that large devices stay within the 16-bit index range.
inline RecordVariables record_variables(int count, const std::string& idPrefix,
                                        int indexWrap = 30000) {
    RecordVariables r;
    r.variables.reserve(static_cast<std::size_t>(count) * 800);
    r.texts.reserve(static_cast<std::size_t>(count) * 400);
    for (int i = 0; i < count; ++i) {
        const std::string id = idPrefix + std::to_string(i);
        r.variables += "<Variable id=\"" + id + "\" index=\"" + std::to_string(64 + i % indexWrap) +
                       "\" accessRights=\"rw\" defaultValue=\"0\">"
                       "<Datatype xsi:type=\"RecordT\" bitLength=\"48\" "
                       "subindexAccessSupported=\"true\">";
        for (int k = 1; k <= 3; ++k) {
            const std::string item = "TN_" + id + "_" + std::to_string(k);
            r.variables += "<RecordItem subindex=\"" + std::to_string(k) + "\" bitOffset=\"" +
                           std::to_string(48 - 16 * k) +
                           "\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"16\">"
                           "<ValueRange lowerValue=\"0\" upperValue=\"1000\"/></SimpleDatatype>"
                           "<Name textId=\"" +
                           item + "\"/></RecordItem>";
            r.texts += "<Text id=\"" + item + "\" value=\"Item " + std::to_string(k) +
                       " of parameter " + std::to_string(i) + "\"/>";
        }
        r.variables += "</Datatype><Name textId=\"TN_" + id + "\"/><Description textId=\"TD_" + id +
                       "\"/></Variable>";
        r.texts += "<Text id=\"TN_" + id + "\" value=\"Parameter " + std::to_string(i) +
                   "\"/><Text id=\"TD_" + id + "\" value=\"Description of parameter " +
                   std::to_string(i) + ", with some words of explanation for the user\"/>";
        if (i % 50 == 0) r.menus += "<Menu id=\"M_" + std::to_string(i) + "\">";
        r.menus += "<VariableRef variableId=\"" + id + "\" gradient=\"0.1\" offset=\"0\"/>";
        if (i % 50 == 49 || i == count - 1) r.menus += "</Menu>";
    }
    return r;
}

} // namespace kestrion::bench
