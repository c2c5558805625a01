#pragma once
// The export of the product grid: rows through a template into a CSV or text
// file in one of three encodings, optionally one file per keyword line, with
// the products' descriptions as .html files and their images. The keyword
// panel gathers the options and the chosen path and shows the message; this
// class does the rest, so it runs without a panel.
//
// The export writes the rows and titles the grid has when Run starts: it
// processes pending messages while it runs, and a sort, clear or new row
// meanwhile must not make it write a row twice, miss one or read a freed one.
// It reads the rows through a GridRowsSnapshot, which copies them only if the
// grid changes (or goes away) before the export ends; the grid itself is read
// only at the start.

#include "app/HostGiveUp.h"
#include "foundation/files/FileEncoding.h"
#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Maps.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CenWuChaoLieKuang;
class CenWuWangYeFangWenLei;
class EncodingFileSink;
class GridRow;
class GridRowsSnapshot;

// What the panel's export settings say, as plain values.
struct ExportOptions {
    // Item of the format combo: 0 all columns, 1 the user template, k >= 2 the
    // single column k - 2. -1 (nothing restored) counts as 0.
    int32_t PresetIndex = 0;
    // The template of item 0 (every shown column in quotes, joined by ",").
    Text AllColumnsTemplate;
    // The user template of item 1.
    Text TemplateText;
    // The files' encoding; the panel's combo item gives it (ExportEncodingOfItem).
    FileEncoding Encoding = FileEncoding::Utf8WithMark;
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

// The encoding of the panel's encoding combo item: 0 "UTF-8Bom" (UTF-8 with
// byte-order mark), 1 "UTF-8", 2 "ANSI" (GBK); any other (-1: none) UTF-8.
FileEncoding ExportEncodingOfItem(int32_t item);

// How an export ended.
struct ExportResult {
    // False when the reported file (or an earlier per-keyword file) could not be written.
    bool Written = false;
    // The file the message names.
    Text Path;
    // Description files that could not be saved.
    int32_t DetailFailures = 0;
    // Images that could not be fetched (no reply, no image, no web address,
    // skipped after a cancel or from a host given up), and images fetched
    // whole that could not be saved.
    int32_t ImageFailures = 0;
    int32_t ImageSaveFailures = 0;
    // The text of the closing message box ("已导出：..." and the failure counts).
    Text Message;
};

class ProductExport {
public:
    // Linux takes at most this many bytes per file name.
    static constexpr int kMaxFileNameBytes = 255;
    // The time-out of one image read (the web access tries it twice).
    static constexpr int32_t kImageTimeoutMs = 60000;

    // keywordLines: the lines of the last run; a row's user value indexes them.
    // status shows a status in the main window's title (empty: back to the
    // base title); it may be empty. cancelled (may be empty) is asked before
    // each image and during its read: once it holds, the read ends at once
    // and the images not yet fetched are counted as failed without a
    // request; the rows' files and the descriptions are written as before.
    ProductExport(const CenWuChaoLieKuang& grid, const TextArray& keywordLines, ExportOptions options,
                  std::function<void(const Text&)> status = {}, std::function<bool()> cancelled = {});
    ~ProductExport();

    // Writes the export; pending messages are processed every few tens of
    // milliseconds and after each description or image. An image origin
    // given up (HostGiveUp: no reply at all, or two answered reads in a row
    // that ran out of time) is not asked again: its later images count as failed.
    ExportResult Run();
    // The time-out of each image read (kImageTimeoutMs); a test shortens it.
    void SetImageTimeoutMs(int32_t ms) { imageTimeoutMs_ = ms; }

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
    struct Output;
    struct PlannedFile;
    struct RowStep;
    // Run's steps: the options read, the rows and titles taken, the template
    // made into row steps; the rows gathered by keyword line (descriptions
    // and images saved on the way); the files planned, then written.
    void Start();
    void MakeRowSteps();
    std::vector<Output> GatherRows(ExportResult& result);
    std::vector<PlannedFile> PlanFiles(const std::vector<Output>& outputs, bool perKeyword) const;
    void WriteFiles(const std::vector<PlannedFile>& files, ExportResult& result) const;
    // The closing message for the result.
    static Text MessageOf(const ExportResult& result, bool perKeyword);
    // The rows of one output through the template, onto the file; without
    // an output, every row that passes the filters.
    void WriteRows(EncodingFileSink& sink, const Output* out) const;
    void PutRow(EncodingFileSink& sink, const GridRow& row, bool first) const;
    // The row in one step when it can be; false (nothing written) when not.
    bool PutRowAtOnce(EncodingFileSink& sink, const GridRow& row, bool lineBreak) const;
    // Writes the file atomically in the chosen encoding (WriteEncodedFile)
    // from what write puts into the sink. False on failure.
    bool WriteFile(const Text& path, const std::function<void(EncodingFileSink&)>& write) const;
    // Processes pending messages once a time slice has passed since the last time.
    void PumpOnTimeSlice() const;
    // Row r as it was at the start; valid until messages are next processed.
    const GridRow& RowAt(int32_t r) const;
    // A cell of a column the grid had at the start; empty for any other.
    std::u16string_view CellOf(const GridRow& row, int32_t column) const;
    std::u16string_view TitleOf(int32_t column) const;
    bool HasFilters() const;
    bool PassesFilters(const GridRow& row, const Text& keywordLine) const;
    void SaveDetail(int32_t r, const Text& keywordLine, ExportResult& result);
    void SaveImage(int32_t r, const Text& keywordLine, ExportResult& result);
    // The image's bytes; empty when it was not fetched or brought nothing.
    ByteBlock FetchImage(const Text& url);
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
    std::function<bool()> cancelled_;
    int32_t imageTimeoutMs_ = kImageTimeoutMs;
    // How the reads of each image origin (scheme, host and port, lower-cased) went.
    std::unordered_map<Text, HostGiveUp> imageHosts_;

    TextArray titles_;
    TextArray pieces_;
    IntArray numbers_;
    // The template as a row writes it: literal pieces encoded once (into
    // stepBytes_), cells by column.
    std::vector<RowStep> rowSteps_;
    std::string stepBytes_;
    bool hasPieceSteps_ = false;
    // The cells of the row being written, one per Cell step.
    mutable std::vector<std::u16string_view> rowCells_;
    bool csv_ = false;
    TextSet shops_;
    TextToIntMap prices_;
    Text folder_;
    Text extension_;
    int32_t gridRowCount_ = 0;
    // folder/name of every description and image file of this export.
    TextSet usedStems_;
    // The rows as they were at the start, while Run runs.
    std::unique_ptr<GridRowsSnapshot> rows_;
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
