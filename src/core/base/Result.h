#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kestrion {

// Where something went wrong, as precisely as the reader knows it. Every part is optional:
// a file read knows the file, an XML reader also the element, a binary reader the offset.
struct Where {
    std::string file;                    // path as the user would recognise it
    std::string element;                 // XML element or attribute, table row, ...
    std::optional<std::uint64_t> offset; // byte offset into the file

    bool empty() const { return file.empty() && element.empty() && !offset; }
    bool operator==(const Where&) const = default;
};

// The cell of a table a failure is about, numbered as the check of that data numbers its
// findings (page, row and column counted from 0), so a window can take the user there.
struct TableCell {
    int page = 0;
    int row = 0;
    int column = 0;
    bool operator==(const TableCell&) const = default;
};

// The one way core says whether an operation worked and, if not, why in words a user can
// read ("Permission denied", "not well-formed XML: ..."), and where. Windows add their own
// context ("The IODD file could not be read:") and choose how to show it.
class [[nodiscard]] Result {
public:
    // How it failed, for callers that react differently: a missing file takes defaults,
    // an unreadable one must not be overwritten without asking, a malformed one is
    // announced, and an unusable one (read, well-formed, but not what was expected) too.
    enum class Kind { Ok, Missing, Unreadable, Malformed, Unusable, WriteFailed, Refused };

    Result() = default;
    static Result success() { return {}; }
    static Result failure(Kind kind, std::string reason, Where where = {}) {
        Result r;
        r.kind_ = kind == Kind::Ok ? Kind::Unusable : kind;
        r.reason_ = std::move(reason);
        r.where_ = std::move(where);
        return r;
    }
    static Result missing(std::string reason, Where where = {}) {
        return failure(Kind::Missing, std::move(reason), std::move(where));
    }
    static Result unreadable(std::string reason, Where where = {}) {
        return failure(Kind::Unreadable, std::move(reason), std::move(where));
    }
    static Result malformed(std::string reason, Where where = {}) {
        return failure(Kind::Malformed, std::move(reason), std::move(where));
    }
    static Result unusable(std::string reason, Where where = {}) {
        return failure(Kind::Unusable, std::move(reason), std::move(where));
    }
    static Result write_failed(std::string reason, Where where = {}) {
        return failure(Kind::WriteFailed, std::move(reason), std::move(where));
    }
    static Result refused(std::string reason, Where where = {}) {
        return failure(Kind::Refused, std::move(reason), std::move(where));
    }

    bool ok() const { return kind_ == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    Kind kind() const { return kind_; }
    const std::string& reason() const { return reason_; }
    const Where& where() const { return where_; }

    // "file: element: reason (at byte N)", each part when known, for one-line reports.
    std::string message() const;

    // The same failure with a file name attached, for helpers that do not know it.
    Result in_file(std::string file) && {
        if (where_.file.empty()) where_.file = std::move(file);
        return std::move(*this);
    }

    // The same failure with the table cell it is about; the message does not change.
    Result at_cell(TableCell cell) && {
        cell_ = cell;
        return std::move(*this);
    }
    const std::optional<TableCell>& cell() const { return cell_; }

private:
    Kind kind_ = Kind::Ok;
    std::string reason_;
    Where where_;
    std::optional<TableCell> cell_;
};

// A value or the reason there is none.
template <typename T> class [[nodiscard]] Expected {
public:
    Expected(T value) : value_(std::move(value)) {}
    Expected(Result failure) : result_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Result& result() const { return result_; }
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

private:
    std::optional<T> value_;
    Result result_;
};

} // namespace kestrion
