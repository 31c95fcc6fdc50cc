#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// One parameter row of a channel: a whole device variable, one element of an array
// variable or one item of a record variable. Numbers are kept as the texts the user typed
// or the device description gave, so that they are saved exactly as they are.
struct TVarObjValue {
    bool Enable = false;                 // the converter handles this row
    std::string Index;                   // IO-Link index, decimal
    std::string SubIndex;                // empty for a whole variable
    std::string Value;                   // value to write
    std::string Dimension = "0";         // length in bits
    std::string Access;                  // "Read Only", "Read Write" or "Write Only"
    std::string total_bit_length;        // length of the whole variable
    std::string subindexAccessSupported; // "1" or "0"
    std::string bit_offset;              // record item: its offset; array element: "0"
    bool SubindexAccSupPresent = false;  // the description states subindex access
    std::string Position, Bit;           // internal-array place the value is written from
    bool On_CMD = false, On_Change = false, On_Timer = false; // write triggers
    std::string Time;                                         // period of the timer trigger
    std::string ReadTime;                                     // period of reading
    std::string ReadPos, ReadBit;  // internal-array place the value read goes to
    bool SubIndex_Present = false; // a whole variable followed by its sub-rows
    std::string Name;
    std::string VarType;

    bool operator==(const TVarObjValue&) const = default;
};

// One process-data item: a simple process datum, one array element or one record item.
struct TProcDataObjValue {
    std::string variableId; // Id of the device's process-data part
    std::string SubIndex;   // empty for a simple datum
    std::string BitLength = "0";
    std::string BitOffset = "0"; // inside the device's process data
    std::string gradient = "1";
    std::string offset = "0";
    std::string unitCode = "-1";
    std::string position = "0", bit = "0"; // internal-array place
    std::string Name;
    std::string VarType;

    bool operator==(const TProcDataObjValue&) const = default;
};

// One event the device can raise; its bit in the input area tells that it is active.
struct TEventObjValue {
    int RealCode = -1;
    bool Enable = false;
    std::string Code_ = "-1";
    std::string Name;
    std::string Description; // shown only, never stored
    std::string EventType;   // shown only, never stored
    std::string TimeOut = "0";
    std::string Position = "0";
    std::string Bit = "0";
    std::string Mnemonic;

    bool operator==(const TEventObjValue&) const = default;
};

using ProcDataList = std::vector<TProcDataObjValue>;

// One port of the IO-Link master: what its pins do, which device (by its IODD copy in the
// project) is attached, and which of the device's data the converter handles where.
struct TChannel_IOLink {
    std::string IODD_File; // file name in the project's IODD folder; empty: no device
    std::string Pin4Mode;  // "Disable", "IO-Link", "DIn" or "DOut"
    std::string ReadPin2 = "N";
    bool TypeA = true; // class-A port
    std::string Pin2_Pos, Pin2_Bit;
    std::string Pin2_Inv = "N";
    std::string Pin2_In_Type = "None"; // "None", "PNP (Pull Down)" or "NPN (Pull UP)"
    std::string Pin2_Mne;
    std::string Pin4_Pos, Pin4_Bit;
    std::string Pin4_Inv = "N";
    std::string Pin4_Mne;
    std::string TimeOut;       // seconds
    int ProcDataCondition = 0; // position of the process-data layout in use in the IODD
    std::vector<TVarObjValue> Var_List;
    // Absent until the first item of their direction is built.
    std::optional<ProcDataList> ProcDataIn_List, ProcDataOut_List;
    std::vector<TEventObjValue> Event_List;

    // Parameter rows by `Index` and `SubIndex` (exact texts; an empty subindex finds the
    // whole-variable row). The first matching row answers; without one a flag is false
    // and a text empty.
    int Get_Index(std::string_view index, std::string_view subindex) const;
    bool Get_Enable(std::string_view index, std::string_view subindex) const;
    bool Get_On_CMD(std::string_view index, std::string_view subindex) const;
    bool Get_On_Change(std::string_view index, std::string_view subindex) const;
    bool Get_On_Timer(std::string_view index, std::string_view subindex) const;
    std::string Get_Value(std::string_view index, std::string_view subindex) const;
    std::string Get_Position(std::string_view index, std::string_view subindex) const;
    std::string Get_Bit(std::string_view index, std::string_view subindex) const;
    std::string Get_Read_Position(std::string_view index, std::string_view subindex) const;
    std::string Get_ReadPos(std::string_view index, std::string_view subindex) const;
    std::string Get_Read_Bit(std::string_view index, std::string_view subindex) const;
    std::string Get_ReadBit(std::string_view index, std::string_view subindex) const;
    std::string Get_Time(std::string_view index, std::string_view subindex) const;
    std::string Get_ReadTime(std::string_view index, std::string_view subindex) const;

    // Process-data items by `variableId` and `SubIndex` in the input (PdIn) or output list.
    const ProcDataList* PD_List(bool PdIn) const;
    int PD_Get_Index(bool PdIn, std::string_view VarId, std::string_view SubIndex) const;
    std::string PD_Get_Gradient(bool PdIn, std::string_view VarId, std::string_view SubIndex) const;
    std::string PD_Get_Offset(bool PdIn, std::string_view VarId, std::string_view SubIndex) const;
    std::string PD_Get_UnitCode(bool PdIn, std::string_view VarId, std::string_view SubIndex) const;
    std::string PD_Get_Position(bool PdIn, std::string_view VarId, std::string_view SubIndex) const;
    std::string PD_Get_Bit(bool PdIn, std::string_view VarId, std::string_view SubIndex) const;
    // Place of the item at list position `at`; empty when there is none.
    std::string PD_Get_Position_Arr(bool PdIn, int at) const;
    std::string PD_Get_Bit_Arr(bool PdIn, int at) const;

    // Position in Event_List of the first event with that code; -1 when none.
    int Event_Get_Index(int Code) const;

    // Drops every process-data item: both lists become absent.
    void ProcessData_Erase();

    // Every field equal: nothing a user could change differs.
    bool operator==(const TChannel_IOLink&) const = default;

private:
    const TVarObjValue* row(std::string_view index, std::string_view subindex) const;
    const TProcDataObjValue* pd_item(bool PdIn, std::string_view VarId,
                                     std::string_view SubIndex) const;
};

} // namespace kestrion
