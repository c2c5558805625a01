#pragma once
// The export of the product grid: rows through a template into a CSV or text
// file in one of three encodings, optionally one file per keyword line, with
// the products' descriptions as .html files and their images. The keyword
// panel gathers the options and the chosen path and shows the message; this
// class does the rest, so it runs without a panel.
//
// The grid's rows and titles are copied when the export starts and the grid
// is not read again: the export processes pending messages while it runs, and
// a sort of the grid meanwhile must not make it write a row twice or miss
// one. The grid need only live until Run has taken that copy.

#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Maps.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CenWuChaoLieKuang;
class CenWuWangYeFangWenLei;

// What the panel's export settings say, as plain values.
struct ExportOptions {
    // Item of the format combo: 0 all columns, 1 the user template, k >= 2 the
    // single column k - 2. -1 (nothing restored) counts as 0.
    int32_t PresetIndex = 0;
    // The template of item 0 (every shown column in quotes, joined by ",").
    Text AllColumnsTemplate;
    // The user template of item 1.
    Text TemplateText;
    // 0 UTF-8 with byte-order mark, 1 UTF-8, 2 "ANSI" (GBK); anything else UTF-8.
    int32_t EncodingIndex = 0;
    bool ShopFilter = false;
    Text ShopList;   // shop names, one a line
    bool PriceFilter = false;
    Text PriceList;  // "keyword line,maximum price" lines; an empty keyword means every line
    bool PerKeywordFile = false;
    bool SaveDetails = false;
    bool DownloadImages = false;
    bool BigImage = false;
    // The file the user chose.
    Text Path;
};

// How an export ended.
struct ExportResult {
    // False when the reported file (or an earlier per-keyword file) could not be written.
    bool Written = false;
    // The file the message names.
    Text Path;
    // Description files and images that could not be saved.
    int32_t DetailFailures = 0;
    int32_t ImageFailures = 0;
    // The text of the closing message box ("已导出：..." and the failure counts).
    Text Message;
};

class ProductExport {
public:
    // Linux takes at most this many bytes per file name.
    static constexpr int kMaxFileNameBytes = 255;

    // keywordLines: the lines of the last run; a row's user value indexes them.
    // status shows a status in the main window's title (empty: back to the
    // base title); it may be empty.
    ProductExport(const CenWuChaoLieKuang& grid, const TextArray& keywordLines, ExportOptions options,
                  std::function<void(const Text&)> status = {});
    ~ProductExport();

    // Writes the export; pending messages are processed every few tens of
    // milliseconds and after each description or image.
    ExportResult Run();

    // --- pieces, open for the panel and the tests ----------------------------
    // The template the options choose.
    static Text ChooseTemplate(const ExportOptions& options);
    // True when cells are quoted CSV cells: item 0, or a ".csv" file.
    static bool IsCsv(const ExportOptions& options);
    // The shop names of the list: lines trimmed, empty lines dropped.
    static TextSet ParseShopList(const Text& list);
    // "keyword,maximum" lines: key trimmed, maximum its leading integer; a later
    // line replaces an earlier one with the same key.
    static TextToIntMap ParsePriceList(const Text& list);
    // name cut to at most maxBytes of UTF-8, at a character boundary.
    static Text CutToUtf8Bytes(const Text& name, int maxBytes);
    // The image address to fetch: the big image when asked, and the JPEG behind
    // a ".jpg.avif" address.
    static Text ImageRequestUrl(const Text& address, bool bigImage);
    // The extension for image bytes by their signature (".jpg", ".png", ".gif",
    // ".webp", ".avif", ".bmp"); empty when they are no image.
    static Text ImageExtensionOf(const ByteBlock& bytes);

private:
    struct RowView;
    struct Output;
    class FileSink;
    // The rows of one output through the template, onto the file.
    void WriteRows(FileSink& sink, const Output& out) const;
    void AppendRow(std::u16string& text, const RowView& row, bool first) const;
    // Writes the file atomically, with its byte-order mark, from what write
    // puts into the sink; a failed write is tried once more. False on failure.
    bool WriteFile(const Text& path, const std::function<void(FileSink&)>& write) const;
    // Processes pending messages once a time slice has passed since the last time.
    void PumpOnTimeSlice() const;
    // Row r of the copy taken at the start.
    RowView RowAt(int32_t r) const;
    bool PassesFilters(const RowView& row, const Text& keywordLine) const;
    void SaveDetail(const RowView& row, int32_t rowNumber, const Text& keywordLine, ExportResult& result);
    void SaveImage(const RowView& row, int32_t rowNumber, const Text& keywordLine, ExportResult& result);
    // folder/name + ext, unique within this export (" (2)", " (3)", ...) and
    // cut to the file name limit. usedStems holds folder/name of earlier files.
    Text UniqueFilePath(const Text& folder, const Text& name, const Text& ext, TextSet& usedStems) const;
    Text UniqueStem(const Text& folder, const Text& name, int extBytes, TextSet& usedStems) const;
    Text KeywordLineOf(int64_t userValue) const;
    void ShowStatus(const Text& text) const;

    const CenWuChaoLieKuang& grid_;
    TextArray keywordLines_;
    ExportOptions options_;
    std::function<void(const Text&)> status_;

    TextArray titles_;
    TextArray pieces_;
    IntArray numbers_;
    bool csv_ = false;
    TextSet shops_;
    TextToIntMap prices_;
    Text folder_;
    Text extension_;
    int32_t gridRowCount_ = 0;
    // folder/name of every description and image file of this export.
    TextSet usedStems_;
    // The copy of the rows: every cell back to back, where each ends, user values.
    std::u16string cells_;
    std::vector<size_t> ends_;
    std::vector<int64_t> userValues_;
    int32_t columns_ = 0;
    mutable int64_t lastPumpNs_ = 0;
    std::unique_ptr<CenWuWangYeFangWenLei> web_;
};

// The large image's address: with bigImage, the size segment after "com/n"
// (the text up to the next "/") becomes "0" wherever "/n<size>/" occurs.
// Without it the address comes back unchanged.
Text ToBigImageUrl(const Text& address, bool bigImage);

// The product addresses of every row in grid order, joined by CR LF.
Text RowAddresses(const CenWuChaoLieKuang& grid);
