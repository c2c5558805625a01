/*
 * Parses the combo box list text into CenWuXiangMu items and joins display/value line pairs into
 * that format. SplitKeepingEmpty keeps empty fields, so a field's position decides its meaning.
 */
#include "controls/ComboListText.h"

#include "controls/CenWuXiangMu.h"
#include "controls/ColourConversions.h"
#include "foundation/text/TextFunctions.h"

namespace {

constexpr char16_t kSeparatorDirective[] = u"{参数分隔符}";

// Splits keeping empty pieces; the empty text is one empty piece.
TextArray SplitKeepingEmpty(const Text& text, const Text& separator) {
    // An empty text still yields one piece, so it makes one empty item.
    TextArray parts = text.Split(separator);
    if (parts.IsEmpty()) parts.Add(Text());
    return parts;
}

int32_t NumberOr(const Text& field, int32_t absent) { return field.IsEmpty() ? absent : LeadingInt32(field); }

}  // namespace

void ParseComboListText(const Text& text, Text& separator, bool itemsUseFirstImage, ObjectArray& items) {
    TextArray lines = SplitKeepingEmpty(text, u"\r\n");
    for (int k = 0; k < lines.Count(); ++k) {
        const Text& line = lines[k];
        // The directive counts only on the first line, and that line makes no item.
        if (k == 0 && line.StartsWith(kSeparatorDirective)) {
            separator = line.Replace(kSeparatorDirective, Text());
            continue;
        }
        TextArray fields = SplitKeepingEmpty(line, separator);
        // Missing fields are padded as empty; fields past the fifth are dropped.
        fields.Resize(5);
        items.Add(new CenWuXiangMu(fields[0].Replace(u"{124}", u"|"), NumberOr(fields[1], 0),
                                   NumberOr(fields[2], itemsUseFirstImage ? 0 : -1), NumberOr(fields[3], -1),
                                   NumberOr(fields[4], 0)));
    }
}

Text JoinLinePairs(const Text& text, const Text& separator) {
    TextArray lines = text.SplitByChars(u"\r\n");
    Text out;
    // Lines go in pairs; "a\r\nb\r\nc" yields only "a" + separator + "b".
    for (int i = 0; i + 1 < lines.Count(); i += 2) {
        if (!out.IsEmpty()) out += u"\r\n";
        out += lines[i];
        out += separator;
        out += lines[i + 1];
    }
    return out;
}
