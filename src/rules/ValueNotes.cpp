/*
 * Builds the report's notes on values a rules reader could not take as written. Each note function
 * cuts the value at its line end, checks it against the syntax its key expects, and returns words
 * naming the text and what was read, or an empty string when nothing needs saying. The notes only
 * look at text; WholeNumberNote alone calls ParseWholeNumber to report the number actually read,
 * while the others state 0 or the terms kept. The local helpers take only space and tab as blanks
 * and only ASCII letters as letters.
 */
#include "rules/ValueNotes.h"

#include <climits>
#include <vector>

#include "rules/ReadReport.h"
#include "rules/TextConventions.h"

namespace {

// Only space and tab are trimmed, so any other control byte stays part of the value and makes it
// fail the checks below.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Whether the whole text is a decimal amount as ParseAmount reads it with '.'.
bool IsAmount(std::string_view text) {
    text = Trim(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
    }
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        digits = true;
    }
    // An optional sign, digits, an optional dot and digits, with at least one digit somewhere:
    // "5.", ".5" and "-2.5" pass, while "." and "1.2.3" do not.
    return digits && i == text.size();
}

}  // namespace

std::string QuotedValue(std::string_view text) {
    std::string quoted = "'";
    quoted += Printable(text);
    quoted += '\'';
    return quoted;
}

std::string WholeNumberNote(std::string_view text, std::string_view what) {
    text = UntilLineEnd(text);
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty()) {
        return "is empty: read as 0";
    }
    // Scans the trimmed text for a sign and its digits, so i ends after them and whatever follows
    // decides the note; the untrimmed, line-cut text is what goes to ParseWholeNumber.
    std::size_t i = 0;
    if (trimmed[i] == '+' || trimmed[i] == '-') {
        ++i;
    }
    const std::size_t firstDigit = i;
    while (i < trimmed.size() && IsDigit(trimmed[i])) {
        ++i;
    }
    const int read = ParseWholeNumber(text);
    const std::string readAs = "read as " + std::to_string(read);
    // No digit after the optional sign, as in "abc" or a lone "-".
    if (i == firstDigit) {
        return QuotedValue(trimmed) + " is not a number: " + readAs;
    }
    // The whole text is a sign and digits, as "42" or "-7".
    if (i == trimmed.size()) {
        if (read == INT_MAX || read == INT_MIN) {
            // Only a saturated reading lands exactly there with that many digits.
            if (i - firstDigit >= 10) {
                return QuotedValue(trimmed) + " is too large: " + readAs;
            }
        }
        return {};
    }
    // A dot followed only by digits: "12.000" gives no note and "12.5" names the field's kind.
    // "12." has no digit after the dot and, like "12abc", falls through to the generic message.
    if (trimmed[i] == '.') {
        std::size_t j = i + 1;
        bool nonZero = false;
        while (j < trimmed.size() && IsDigit(trimmed[j])) {
            nonZero |= trimmed[j] != '0';
            ++j;
        }
        if (j == trimmed.size() && j > i + 1) {
            if (!nonZero) {
                return {};
            }
            return QuotedValue(trimmed) + " has decimals: " + readAs + " (" + std::string(what) +
                   " are whole numbers)";
        }
    }
    return QuotedValue(trimmed) + " is not a whole number: " + readAs;
}

std::string AmountNote(std::string_view text) {
    text = UntilLineEnd(text);
    if (Trim(text).empty()) {
        return "is empty: read as 0";
    }
    if (IsAmount(text)) {
        return {};
    }
    return QuotedValue(text) + " is not a number: read as 0 (points are written as 12 or 2.5)";
}

std::string CostExpressionNote(std::string_view text) {
    text = UntilLineEnd(text);
    if (Trim(text).empty()) {
        return "is empty: read as 0";
    }
    // The terms as the cost calculation takes them apart.
    std::string understood;
    // Only the first fault is kept, so the message names one, while understood keeps every term
    // that parsed and becomes the reading the message reports.
    std::string problem;
    // pending is the operator that opened the current term, '\0' for the text before the first
    // operator; start is where that term begins.
    char pending = '\0';
    std::size_t start = 0;
    // Judges the text from start up to end against pending. Example "*x+1": the empty lead term
    // passes, "*x" sets the problem, and "+1" is appended, so the note says it reads as +1.
    const auto term = [&](std::size_t end) {
        const std::string_view number = Trim(text.substr(start, end - start));
        if (pending == '\0') {
            // A plain 0 says what it reads as.
            const bool zero =
                IsAmount(number) && number.find_first_not_of("+-0.") == std::string_view::npos;
            if (!number.empty() && !zero && problem.empty()) {
                problem = QuotedValue(number) + " before any operator counts for nothing";
            }
            return;
        }
        if (number.empty()) {
            if (problem.empty()) {
                problem = std::string("'") + pending + "' has no number after it";
            }
            return;
        }
        if (!IsAmount(number)) {
            if (problem.empty()) {
                problem = std::string("'") + pending + Printable(number) + "' is not an operator " +
                          "and a number, so it counts 0";
            }
            return;
        }
        understood += pending;
        understood += number;
    };
    // Every '*', '+' and '-' ends a term, so a sign is never part of a number: "--5" yields a '-'
    // with no number after it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '*' || c == '+' || c == '-') {
            term(i);
            pending = c;
            start = i + 1;
        }
    }
    // Closes the last term. A text with no operator at all is judged here as a lead term alone, so
    // "5" is reported as counting for nothing.
    term(text.size());
    if (problem.empty()) {
        return {};
    }
    return QuotedValue(text) + " is not understood: " + problem + "; read as " +
           (understood.empty() ? std::string("0") : understood) +
           " (a cost is terms *N for N times the firepower, +N and -N, as *0.5+1)";
}

std::string ArmorCostNote(std::string_view text) {
    text = UntilLineEnd(text);
    const std::string hint =
        " (armor costs are per hit+Defense/Escort/Cruiser/Battleship, as "
        "1+2/4/6/8)";
    if (Trim(text).empty()) {
        return "is empty: read as 0";
    }
    // Only the first '+' splits the per-hit cost from the class list, and an empty per-hit part is
    // accepted.
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) {
        return QuotedValue(text) + " has no '+': read as 0" + hint;
    }
    const std::string_view perHit = text.substr(0, plus);
    if (!Trim(perHit).empty() && !IsAmount(perHit)) {
        return QuotedValue(text) + ": the per-hit cost " + QuotedValue(perHit) +
               " is not a number: read as 0" + hint;
    }
    static const char* const classes[] = {"Defense", "Escort", "Cruiser", "Battleship"};
    std::string_view list = text.substr(plus + 1);
    // Walks the slash-separated class costs. Fewer than four is accepted, but each one present
    // must be an amount, so an empty one as in "1+" or "1+2//6" is not. A fifth stops the walk
    // before it is checked: for "1+2/4/6/8/10", k reaches 4 with list "10".
    for (int k = 0;; ++k) {
        const std::size_t slash = list.find('/');
        const std::string_view element = list.substr(0, slash);
        if (k >= 4) {
            return QuotedValue(text) + " has more than four class costs: " + QuotedValue(list) +
                   " is ignored" + hint;
        }
        if (!IsAmount(element)) {
            return QuotedValue(text) + ": the " + classes[k] + " cost " + QuotedValue(element) +
                   " is not a number: read as 0" + hint;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        list.remove_prefix(slash + 1);
    }
    return {};
}

std::string FacingNote(std::string_view text) {
    text = UntilLineEnd(text);
    // Words are runs of ASCII letters, and every other byte (digits, punctuation, UTF-8 bytes)
    // only separates them, so a text without letters gets no note.
    static const char* const words[] = {"Left", "Right", "Front", "Rear"};
    std::vector<std::string> unknown;
    std::string caseHint;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsLetter(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsLetter(text[end])) {
            ++end;
        }
        const std::string_view word = text.substr(i, end - i);
        bool known = false;
        for (const char* w : words) {
            known |= word == w;
            // caseHint keeps the first word that equals a facing only when case is ignored, to be
            // named at the end.
            if (!known && EqualsNoCase(word, w) && caseHint.empty()) {
                caseHint = w;
            }
        }
        // "All" counts only when it is cased and followed by exactly one space and "Round", and
        // then the scan skips " Round". For "all Round", "all" sets the hint to All Round, and
        // both words are listed as unknown.
        if (word == "All" && text.substr(end).starts_with(" Round")) {
            known = true;
            end += 6;
        } else if (EqualsNoCase(word, "All") || EqualsNoCase(word, "Round")) {
            if (caseHint.empty()) {
                caseHint = "All Round";
            }
        }
        if (!known) {
            unknown.push_back(QuotedValue(word));
        }
        i = end;
    }
    if (unknown.empty()) {
        return {};
    }
    std::string note = "facing " + QuotedValue(text) + ": ";
    for (std::size_t k = 0; k < unknown.size(); ++k) {
        note += (k == 0 ? "" : ", ") + unknown[k];
    }
    note += unknown.size() == 1 ? " is not" : " are not";
    note += " Left, Right, Front, Rear or All Round, so heavy-weapon rules do not count it";
    if (!caseHint.empty()) {
        note += " (the words are matched with their case: " + caseHint + ")";
    }
    return note;
}

std::string ExtraFieldsNote(std::string_view key, std::string_view value, int taken,
                            std::string_view hint) {
    // What follows a lone CR was never part of the value.
    FieldCursor fields(UntilLineEnd(value));
    std::string_view last;
    // Steps past the fields the key reads, keeping the last of them for the decimal-comma check.
    for (int k = 0; k < taken; ++k) {
        last = fields.Next();
    }
    std::string rest;
    std::string_view first;
    bool any = false;
    int count = 0;
    while (!fields.Done()) {
        const std::string_view field = fields.Next();
        // An empty field that is also the last one is not counted as extra.
        if (fields.Done() && field.empty()) {
            break;
        }
        if (!any) {
            first = field;
        }
        rest += any ? "," : "";
        rest += field;
        any = true;
        ++count;
    }
    // Extra fields that are all empty, such as ",,", give no note either.
    if (!any || UntilLineEnd(rest).find_first_not_of(",") == std::string::npos) {
        return {};
    }
    std::string message =
        std::string(key) +
        (taken == 1 ? " takes one value: " + QuotedValue(rest) + " after the comma"
                    : " takes " + std::to_string(taken) + " values: " + QuotedValue(rest) +
                          " after them") +
        " is ignored";
    // Exactly one extra field with digits on both sides of the comma reads as a decimal comma: the
    // value "2,5" for a one-value key gives last "2", first "5" and the hint 2.5. Otherwise the
    // caller's hint is used, and for one-value keys the quoting hint is the fallback.
    const bool digitsEnd = !last.empty() && last.back() >= '0' && last.back() <= '9';
    const bool digitsStart = !first.empty() && first.front() >= '0' && first.front() <= '9';
    if (digitsEnd && digitsStart && count == 1) {
        message +=
            " (decimals are written with a dot: " + Printable(last) + "." + Printable(first) + ")";
    } else if (!hint.empty()) {
        message.append(" (").append(hint).append(")");
    } else if (taken == 1) {
        message += " (a value that holds a comma goes in double quotes)";
    }
    return message;
}
