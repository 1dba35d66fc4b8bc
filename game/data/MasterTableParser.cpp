/*
 * Turns CSV text into typed tables and checks the ids that link them. Each Parse overload lists
 * its columns as a header name paired with a setter, Fill hands that list to ParseRows, and the
 * output table is replaced only when parsing succeeds. With a rowErrors list a bad row is recorded
 * and skipped; without one the first bad row ends the parse. The cross-table functions work on
 * tables already parsed, so they come after the Parse calls.
 */
#include "game/data/MasterTableParser.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace sushi {
namespace {

using Cells = std::vector<std::string>;

// Splits one CSV line; double quotes may wrap a cell ("a, b"), "" inside is a quote.
bool SplitLine(std::string_view line, Cells& cells) {
    // The caller reuses one vector for all lines, so the cells of the line before must go first.
    cells.clear();
    std::string cur;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote is looked for before a closing one. The line "a ""b"", c",5
                // gives two cells: a "b", c and then 5.
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    cur += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == '"' && cur.empty()) {
            // A quote opens a quoted cell only while the cell is still empty; later in a plain
            // cell it is an ordinary character, so 5"x stays as written.
            quoted = true;
        } else if (c == ',') {
            cells.push_back(std::move(cur));
            // A moved-from string has no specified content, so it is emptied before the next cell
            // is collected.
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The text is cut at line ends before it gets here, so a quoted cell cannot run on to the next
    // line and an open quote is an error.
    if (quoted) return false;
    // No comma follows the last cell, so it is added here. A trailing comma therefore makes an
    // empty cell: 1,2, has three.
    cells.push_back(std::move(cur));
    return true;
}

// The whole cell must be a number that fits an int. from_chars skips no blanks and takes no plus
// sign, so " 12", "+12", "12a" and an empty cell are all refused. A refused cell such as "12a" may
// already have changed `out`, which is harmless here because the row is then dropped.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Float cells are multipliers of prices: "inf", "nan" and the absurdly large are refused here,
// where the file and line are known, rather than overflowing a price later.
constexpr float kMaxMultiplier = 1000.0f;

bool ToFloat(const std::string& s, float& out) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
    // from_chars accepts "inf" and "nan" as valid floats, so they need their own test. The limit
    // is inclusive and holds for both signs: 1000 and -1000 pass, 1000.5 does not.
    if (!std::isfinite(v) || std::fabs(v) > kMaxMultiplier) return false;
    out = v;
    return true;
}

// One column: its header name and how to store a cell into a row.
template <typename Row>
struct Column {
    const char* name;
    // Returns false when the cell does not fit the column's type; ParseRows then reports the row.
    std::function<bool(const std::string&, Row&)> set;
};

template <typename Row>
Column<Row> IntCol(const char* n, int Row::*m) {
    // The member pointer is captured by value and the row arrives with each call, so one column
    // list serves every line of the file.
    return {n, [m](const std::string& s, Row& r) { return ToInt(s, r.*m); }};
}
template <typename Row>
Column<Row> FloatCol(const char* n, float Row::*m) {
    return {n, [m](const std::string& s, Row& r) { return ToFloat(s, r.*m); }};
}
template <typename Row>
Column<Row> TextCol(const char* n, std::string Row::*m) {
    // Text is stored as it stands and never refused, so an empty name is accepted.
    return {n, [m](const std::string& s, Row& r) {
                r.*m = s;
                return true;
            }};
}

// Walks the text line by line: the first line that is not blank must be the header, and each later
// one becomes a row. Rows gather in a local vector, so a failure halfway leaves `out` untouched.
template <typename Row>
bool ParseRows(std::string_view text, const std::string& file, const std::vector<Column<Row>>& cols,
               std::vector<Row>& out, std::string& error, std::vector<std::string>* rowErrors) {
    std::vector<Row> rows;
    size_t lineNo = 0, pos = 0;
    bool header = true;
    Cells cells;
    // Sets the message and always returns false, so callers can return its result directly.
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // A bad row: dropped and told when the caller collects them, else the whole file fails.
    auto badRow = [&](const std::string& why) {
        // The result tells the caller whether to go on: true after the row was recorded, false
        // once `error` is set and the parse must stop.
        if (!rowErrors) return fail(why);
        rowErrors->push_back(file + ":" + std::to_string(lineNo) + ": " + why + "; the row is left out");
        return true;
    };
    // Left in place, the mark would become part of the first header name and the comparison would
    // fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // a spreadsheet's byte-order mark
    // The end position itself is let in so that text ending in a line break, or empty text, gives
    // one last empty line, which breaks out of the loop below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank lines are counted too, so the reported number is the one an editor shows.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (!SplitLine(line, cells)) {
            // A broken header fails even when row errors are being collected, since no row can be
            // read without it.
            if (header || !badRow("unterminated quote")) return fail("unterminated quote");
            continue;
        }
        if (header) {
            // Cells are matched to columns by position, so the header must have the same names in
            // the same order, letter for letter.
            if (cells.size() != cols.size()) return fail("expected " + std::to_string(cols.size()) + " columns");
            for (size_t i = 0; i < cols.size(); ++i)
                if (cells[i] != cols[i].name)
                    return fail("column " + std::to_string(i + 1) + " is '" + cells[i] + "', expected '" +
                                cols[i].name + "'");
            header = false;
            continue;
        }
        if (cells.size() != cols.size()) {
            if (!badRow("has " + std::to_string(cells.size()) + " cells, expected " + std::to_string(cols.size())))
                return false;
            continue;
        }
        Row row{};
        bool good = true;
        // Stops at the first bad cell, so a row gives at most one message however many of its
        // cells are wrong.
        for (size_t i = 0; i < cols.size() && good; ++i)
            if (!cols[i].set(cells[i], row)) {
                if (!badRow(std::string("bad value '") + cells[i] + "' for " + cols[i].name)) return false;
                good = false;
            }
        if (good) rows.push_back(std::move(row));
        if (end == text.size()) break;
    }
    if (header) {
        lineNo = 1;
        return fail("the file is empty");
    }
    out = std::move(rows);
    return true;
}

template <typename Table, typename Row>
bool Fill(std::string_view text, const std::string& file, const std::vector<Column<Row>>& cols, Table& out,
          std::string& error, std::vector<std::string>* rowErrors) {
    std::vector<Row> rows;
    if (!ParseRows(text, file, cols, rows, error, rowErrors)) return false;
    out = Table{};
    // The cross-table checks begin their messages with SheetName, so it has to be the file name
    // for those errors to point at the right file.
    out.SheetName = file;
    out.WorksheetName = file;
    out.dataArray = std::move(rows);
    return true;
}

}  // namespace

// The column list must follow the order of the CSV header, here and in the overloads below. A new
// column has to be added to the list and to the file together, or the header check refuses the
// file.
bool MasterTableParser::Parse(std::string_view text, const std::string& file, Character& out, std::string& error,
                              std::vector<std::string>* rowErrors) {
    return Fill<Character, CharacterData>(text, file,
                                          {IntCol("id", &CharacterData::id), TextCol("name", &CharacterData::name),
                                           FloatCol("hot", &CharacterData::hot), FloatCol("smell", &CharacterData::smell)},
                                          out, error, rowErrors);
}

bool MasterTableParser::Parse(std::string_view text, const std::string& file, Neta& out, std::string& error,
                              std::vector<std::string>* rowErrors) {
    return Fill<Neta, NetaData>(
        text, file,
        {IntCol("id", &NetaData::id), IntCol("packid", &NetaData::packid), TextCol("name", &NetaData::name),
         IntCol("baseprice", &NetaData::baseprice), IntCol("orderprice", &NetaData::orderprice),
         IntCol("hotamount", &NetaData::hotamount), IntCol("smell", &NetaData::smell),
         IntCol("surprise", &NetaData::surprise), IntCol("surpriseamount", &NetaData::surpriseamount),
         IntCol("faintamount", &NetaData::faintamount)},
        out, error, rowErrors);
}

bool MasterTableParser::Parse(std::string_view text, const std::string& file, Pack& out, std::string& error,
                              std::vector<std::string>* rowErrors) {
    return Fill<Pack, PackData>(
        text, file,
        {IntCol("id", &PackData::id), IntCol("kitchenid", &PackData::kitchenid),
         IntCol("subkitchenid", &PackData::subkitchenid), TextCol("name", &PackData::name),
         TextCol("stage", &PackData::stage), IntCol("price", &PackData::price),
         IntCol("base_coin", &PackData::base_coin), IntCol("order", &PackData::order)},
        out, error, rowErrors);
}

bool MasterTableParser::Parse(std::string_view text, const std::string& file, Collection& out, std::string& error,
                              std::vector<std::string>* rowErrors) {
    return Fill<Collection, CollectionData>(
        text, file,
        {IntCol("id", &CollectionData::id), IntCol("neta1", &CollectionData::neta1),
         IntCol("neta2", &CollectionData::neta2), IntCol("neta3", &CollectionData::neta3)},
        out, error, rowErrors);
}

bool MasterTableParser::Parse(std::string_view text, const std::string& file, Theme& out, std::string& error,
                              std::vector<std::string>* rowErrors) {
    return Fill<Theme, ThemeData>(text, file,
                                  {IntCol("id", &ThemeData::id), TextCol("name", &ThemeData::name),
                                   IntCol("price", &ThemeData::price)},
                                  out, error, rowErrors);
}

// Stops at the first topping whose pack is unknown; the tables are only read.
bool MasterTableParser::CheckNeta(const Neta& neta, const Pack& pack, std::string& error) {
    std::set<int> packs;
    for (const auto& p : pack.dataArray) packs.insert(p.id);
    for (size_t i = 0; i < neta.dataArray.size(); ++i) {
        const auto& n = neta.dataArray[i];
        // Line numbers count the header as line 1.
        if (!packs.count(n.packid)) {
            error = neta.SheetName + ":" + std::to_string(i + 2) + ": topping " + std::to_string(n.id) +
                    " names pack " + std::to_string(n.packid) + ", which does not exist";
            return false;
        }
    }
    return true;
}

// Toppings are filtered first and recipes second, because losing a topping can break a recipe. If
// topping 7 names a pack that is not there, it goes, and a recipe with neta2 = 7 then goes as
// well.
void MasterTableParser::DropUnknownReferences(Neta& neta, const Pack& pack, Collection& collection,
                                              std::vector<std::string>& rowErrors) {
    // Rows may already be missing from the file, so the message names the row, not its line.
    std::set<int> packs;
    for (const auto& p : pack.dataArray) packs.insert(p.id);
    std::erase_if(neta.dataArray, [&](const NetaData& n) {
        if (packs.count(n.packid)) return false;
        rowErrors.push_back(neta.SheetName + ": topping " + std::to_string(n.id) + " names pack " +
                            std::to_string(n.packid) + ", which does not exist; the row is left out");
        return true;
    });
    // Built after the erase above, so it holds only the toppings that stayed.
    std::set<int> netas;
    for (const auto& n : neta.dataArray) netas.insert(n.id);
    std::erase_if(collection.dataArray, [&](const CollectionData& c) {
        for (int id : {c.neta1, c.neta2, c.neta3})
            if (id > 0 && !netas.count(id)) {
                rowErrors.push_back(collection.SheetName + ": collection " + std::to_string(c.id) + " names topping " +
                                    std::to_string(id) + ", which does not exist; the row is left out");
                // Leaves at the first unknown topping, so a recipe with two of them is dropped
                // with one message.
                return true;
            }
        return false;
    });
    // The topping rows were edited in place, so the table is told, even when no row was removed.
    neta.RowsChanged();
}

bool MasterTableParser::CheckCollection(const Collection& collection, const Neta& neta, std::string& error) {
    std::set<int> netas;
    for (const auto& n : neta.dataArray) netas.insert(n.id);
    for (size_t i = 0; i < collection.dataArray.size(); ++i) {
        const auto& c = collection.dataArray[i];
        // An id of 0 or less is an unused slot and passes, so a recipe may name fewer than three
        // toppings.
        for (int id : {c.neta1, c.neta2, c.neta3})
            if (id > 0 && !netas.count(id)) {
                error = collection.SheetName + ":" + std::to_string(i + 2) + ": collection " + std::to_string(c.id) +
                        " names topping " + std::to_string(id) + ", which does not exist";
                return false;
            }
    }
    return true;
}

}  // namespace sushi
