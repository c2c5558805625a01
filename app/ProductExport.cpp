#include "app/ProductExport.h"

#include "app/ProductColumns.h"
#include "foundation/files/EncodingFileSink.h"
#include "foundation/files/FilePaths.h"
#include "foundation/text/TextFunctions.h"
#include "grid/CenWuChaoLieKuang.h"
#include "grid/GridRow.h"
#include "grid/GridRowsSnapshot.h"
#include "platform/core/WebAddress.h"
#include "platform/core/Utf16Units.h"
#include "platform/os/Files.h"
#include "platform/os/MessagePump.h"
#include "web/CenWuWangYeFangWenLei.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kStatusDetailChars = 300;
// A literal piece of up to this many bytes is copied as a fixed block.
constexpr size_t kLiteralCopyBytes = 16;
// Messages are processed at most this often while rows are gathered and
// written (the clock is read every kRowsPerClockRead rows), so the window
// stays live without the export spending its time in the message pump.
constexpr int64_t kPumpSliceNs = 25'000'000;
constexpr size_t kRowsPerClockRead = 32;

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The path as the file system sees it, back as text: names that differ only
// where UTF-8 cannot tell them apart (lone surrogates) compare equal.
Text NativeForm(const Text& path) { return PathFromNative(NativePath(path)); }

int Utf8Bytes(const Text& text) { return static_cast<int>(Utf8Length(text.View())); }

// A plain number a spreadsheet reads as a number, not as a formula: sign,
// digits, an optional fraction.
bool IsPlainNumber(std::u16string_view cell) {
    size_t i = 0;
    if (i < cell.size() && (cell[i] == u'+' || cell[i] == u'-')) ++i;
    size_t digits = 0;
    while (i < cell.size() && cell[i] >= u'0' && cell[i] <= u'9') ++i, ++digits;
    if (i < cell.size() && cell[i] == u'.') {
        ++i;
        while (i < cell.size() && cell[i] >= u'0' && cell[i] <= u'9') ++i, ++digits;
    }
    return digits > 0 && i == cell.size();
}

bool StartsLikeFormula(std::u16string_view cell) {
    if (cell.empty()) return false;
    const char16_t c = cell[0];
    if (c != u'=' && c != u'+' && c != u'-' && c != u'@') return false;
    return !IsPlainNumber(cell);
}

bool StartsWith(const ByteBlock& bytes, std::initializer_list<uint8_t> mark, int offset = 0) {
    if (bytes.Size() < offset + static_cast<int>(mark.size())) return false;
    int i = offset;
    for (uint8_t b : mark)
        if (bytes.Data()[i++] != b) return false;
    return true;
}

}  // namespace

// The rows of one keyword line in a per-keyword export, in order (the first
// output: the rows without a keyword line).
struct ProductExport::Output {
    Text keywordLine;
    std::vector<int32_t> rows;
};

// One file of the export: where it goes and the rows it takes (none: every
// row that passes the filters).
struct ProductExport::PlannedFile {
    Text path;
    const Output* rows = nullptr;
};

// One piece of the template as a row writes it.
struct ProductExport::RowStep {
    enum Kind : uint8_t {
        Bytes,  // a literal piece, encoded once: stepBytes_ from start, size bytes
        Piece,  // a literal piece that may join a neighbour's surrogate: pieces_[piece] as text
        Cell,   // the row's cell of column (-1: a column the grid lacks, always empty)
    };
    Kind kind;
    int32_t column = -1;
    int32_t piece = 0;
    size_t start = 0;
    size_t size = 0;
};

FileEncoding ExportEncodingOfItem(int32_t item) {
    return item == 0 ? FileEncoding::Utf8WithMark : item == 2 ? FileEncoding::Gbk : FileEncoding::Utf8;
}

ProductExport::ProductExport(const CenWuChaoLieKuang& grid, const TextArray& keywordLines, ExportOptions options,
                             std::function<void(const Text&)> status, std::function<bool()> cancelled)
    : grid_(grid),
      keywordLines_(keywordLines),
      options_(std::move(options)),
      status_(std::move(status)),
      cancelled_(std::move(cancelled)) {}

ProductExport::~ProductExport() = default;

Text ProductExport::ChooseTemplate(const ExportOptions& options) {
    const int32_t k = options.PresetIndex < 0 ? 0 : options.PresetIndex;
    if (k == 0) return options.AllColumnsTemplate;
    if (k == 1) return options.TemplateText;
    return ColumnPlaceholder(k - 2);
}

bool ProductExport::IsCsv(const ExportOptions& options) {
    return options.PresetIndex <= 0 || GetFileExtension(GetFileName(options.Path)).ToLowerAscii() == u"csv";
}

TextSet ProductExport::ParseShopList(const Text& list) {
    TextSet shops;
    for (const Text& line : list.SplitByChars(u"\r\n", true, true)) shops.Add(line);
    return shops;
}

TextToIntMap ProductExport::ParsePriceList(const Text& list) {
    TextToIntMap prices;
    for (const Text& line : list.SplitByChars(u"\r\n", true, true)) {
        const TextArray pieces = line.Split(u",", true, false);
        const int64_t maximum = LeadingInteger(pieces.Get(1));
        prices.Set(pieces.Get(0), static_cast<int32_t>(std::clamp<int64_t>(maximum, std::numeric_limits<int32_t>::min(),
                                                                           std::numeric_limits<int32_t>::max())));
    }
    return prices;
}

Text ProductExport::CutToUtf8Bytes(const Text& name, int maxBytes) {
    const std::u16string_view cut = Utf8Prefix(name.View(), maxBytes);
    return cut.size() == name.View().size() ? name : Text(cut);
}

Text ProductExport::ImageRequestUrl(const Text& address, bool bigImage) {
    Text url = ToBigImageUrl(address, bigImage);
    // Search pages name the AVIF form of a JPEG by appending ".avif"; the
    // address without it gives the JPEG a ".jpg" file should hold.
    int pathEnd = url.FindAnyOf(u"?#");
    if (pathEnd < 0) pathEnd = url.Length();
    const Text path = url.Left(pathEnd);
    if (path.EndsWith(u".jpg.avif", true)) url.Remove(pathEnd - 5, 5);
    return url;
}

Text ProductExport::ImageExtensionOf(const ByteBlock& bytes) {
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return u".jpg";
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return u".png";
    if (StartsWith(bytes, {'G', 'I', 'F', '8'})) return u".gif";
    if (StartsWith(bytes, {'R', 'I', 'F', 'F'}) && StartsWith(bytes, {'W', 'E', 'B', 'P'}, 8)) return u".webp";
    if (StartsWith(bytes, {'f', 't', 'y', 'p', 'a', 'v', 'i', 'f'}, 4) ||
        StartsWith(bytes, {'f', 't', 'y', 'p', 'a', 'v', 'i', 's'}, 4))
        return u".avif";
    if (StartsWith(bytes, {'B', 'M'}) && bytes.Size() > 14) return u".bmp";
    return Text();
}

Text ProductExport::KeywordLineOf(int64_t userValue) const {
    if (userValue < 0 || userValue >= keywordLines_.Count()) return Text();
    return keywordLines_[static_cast<int>(userValue)];
}

void ProductExport::ShowStatus(const Text& text) const {
    if (status_) status_(text);
}

bool ProductExport::HasFilters() const { return shops_.Count() > 0 || !prices_.IsEmpty(); }

bool ProductExport::PassesFilters(const GridRow& row, const Text& keywordLine) const {
    if (shops_.Count() > 0 && shops_.Contains(Text(CellOf(row, ProductColumn::ShopName)))) return false;
    if (!prices_.IsEmpty()) {
        const int32_t maximum = prices_.Contains(keywordLine) ? prices_.Get(keywordLine) : prices_.Get(Text());
        if (maximum > 0 && LeadingDecimalNumber(Text(CellOf(row, ProductColumn::Price))) > maximum) return false;
    }
    return true;
}

const GridRow& ProductExport::RowAt(int32_t r) const { return rows_->Row(r); }

std::u16string_view ProductExport::TitleOf(int32_t column) const {
    // A view into the kept title, never into a copy that dies with the statement.
    return column >= 0 && column < titles_.Count() ? titles_[column].View() : std::u16string_view();
}

std::u16string_view ProductExport::CellOf(const GridRow& row, int32_t column) const {
    // A row can hold more cells than the grid has columns; those are not shown, nor exported.
    return column >= 0 && column < columns_ ? row.CellView(column) : std::u16string_view();
}

void ProductExport::PumpOnTimeSlice() const {
    if (SteadyNs() - lastPumpNs_ < kPumpSliceNs) return;
    ProcessPendingMessages();
    lastPumpNs_ = SteadyNs();
}

bool ProductExport::PutRowAtOnce(EncodingFileSink& sink, const GridRow& row, bool lineBreak) const {
    // Most rows take one check of the room for the whole line, then each
    // piece goes straight into the buffer: checks, calls and a flush test per
    // piece were a fifth of the export. A row where a surrogate may join the
    // next piece goes piece by piece.
    if (hasPieceSteps_) return false;
    size_t units = 0;
    size_t cell = 0;
    for (const RowStep& step : rowSteps_) {
        if (step.kind != RowStep::Cell) continue;
        const std::u16string_view text = step.column >= 0 ? row.CellView(step.column) : std::u16string_view();
        if (!text.empty() && IsHighSurrogate(text.back())) return false;
        rowCells_[cell++] = text;
        units += text.size();
    }
    // Extra: the line break, an apostrophe per cell, and a literal's copy of
    // a whole word (stepBytes_ has as many bytes beyond its end).
    uint8_t* out = sink.Room(sink.MostBytes(units, 2 + stepBytes_.size() + cell + kLiteralCopyBytes));
    if (!out) return false;
    if (lineBreak) {
        *out++ = '\r';
        *out++ = '\n';
    }
    cell = 0;
    const auto* literals = reinterpret_cast<const uint8_t*>(stepBytes_.data());
    for (const RowStep& step : rowSteps_) {
        if (step.kind == RowStep::Bytes) {
            if (step.size <= kLiteralCopyBytes) std::memcpy(out, literals + step.start, kLiteralCopyBytes);
            else std::memcpy(out, literals + step.start, step.size);
            out += step.size;
            continue;
        }
        const std::u16string_view text = rowCells_[cell++];
        if (text.empty()) continue;
        if (csv_ && StartsLikeFormula(text)) *out++ = '\'';
        out = sink.EncodeAt(text, out, csv_);
    }
    sink.Advance(out);
    return true;
}

void ProductExport::PutRow(EncodingFileSink& sink, const GridRow& row, bool first) const {
    // One line per row, after the header (csv only); no line break at the end.
    if (first && csv_) {
        bool header = false;
        for (int i = 0; i < pieces_.Count(); ++i) {
            std::u16string_view piece;
            if (numbers_[i] < 0) piece = pieces_[i].View();
            else if (numbers_[i] >= 1) piece = TitleOf(PlaceholderColumn(numbers_[i]));
            sink.PutText(piece);
            header = header || !piece.empty();
        }
        if (header) sink.PutText(u"\r\n");
    }
    if (PutRowAtOnce(sink, row, !first)) return;
    if (!first) {
        static const uint8_t lineBreak[] = {'\r', '\n'};
        sink.PutBytes(lineBreak, sizeof lineBreak);
    }
    for (const RowStep& step : rowSteps_) {
        switch (step.kind) {
        case RowStep::Bytes:
            sink.PutBytes(reinterpret_cast<const uint8_t*>(stepBytes_.data()) + step.start, step.size);
            break;
        case RowStep::Piece:
            sink.PutText(pieces_[step.piece].View());
            break;
        case RowStep::Cell: {
            const std::u16string_view cell = step.column >= 0 ? row.CellView(step.column) : std::u16string_view();
            if (!csv_) {
                sink.PutText(cell);
                break;
            }
            // An apostrophe keeps a spreadsheet from reading the cell as a formula.
            if (StartsLikeFormula(cell)) sink.PutText(u"'");
            sink.PutTextDoublingQuotes(cell);
            break;
        }
        }
    }
}

void ProductExport::WriteRows(EncodingFileSink& sink, const Output* out) const {
    const size_t count = out ? out->rows.size() : static_cast<size_t>(rows_->RowCount());
    bool first = true;
    for (size_t i = 0; i < count; ++i) {
        // Rows are read only after the pump: a change there leaves them in the snapshot's copy.
        if (i % kRowsPerClockRead == 0) PumpOnTimeSlice();
        const int32_t r = out ? out->rows[i] : static_cast<int32_t>(i);
        const GridRow& row = RowAt(r);
        if (!out && HasFilters() && !PassesFilters(row, KeywordLineOf(row.UserValue))) continue;
        PutRow(sink, row, first);
        first = false;
    }
}

bool ProductExport::WriteFile(const Text& path, const std::function<void(EncodingFileSink&)>& write) const {
    return WriteEncodedFile(path, options_.Encoding, write);
}

Text ProductExport::UniqueStem(const Text& folder, const Text& name, int extBytes, TextSet& usedStems) const {
    const int room = kMaxFileNameBytes - extBytes;
    // Without an extension these would name the folder itself or its parent.
    const Text base = name.IsEmpty() || name == u"." || name == u".." ? u"_" + name : name;
    Text stem = CutToUtf8Bytes(base, room);
    for (int n = 2; !usedStems.Add(NativeForm(JoinPath(folder, stem))); ++n) {
        const Text suffix = u" (" + Text::FromInt(n) + u")";
        stem = CutToUtf8Bytes(base, room - Utf8Bytes(suffix)) + suffix;
    }
    return stem;
}

Text ProductExport::UniqueFilePath(const Text& folder, const Text& name, const Text& ext, TextSet& usedStems) const {
    return JoinPath(folder, UniqueStem(folder, name, Utf8Bytes(ext), usedStems) + ext);
}

void ProductExport::SaveDetail(int32_t r, const Text& keywordLine, ExportResult& result) {
    const Text detail(CellOf(RowAt(r), ProductColumn::Detail));
    if (detail.IsEmpty()) return;
    const Text title(CellOf(RowAt(r), ProductColumn::Title));
    const int32_t rowNumber = r + 1;
    ShowStatus(u"正在保存详情内容..(" + Text::FromInt(gridRowCount_) + u"/" + Text::FromInt(rowNumber) + u")" +
               detail.Left(kStatusDetailChars));
    Text folderName = u"详情内容";
    if (options_.PerKeywordFile) folderName += u"_" + SanitizeFileName(keywordLine);
    const Text folder = JoinPath(folder_, CutToUtf8Bytes(folderName, kMaxFileNameBytes));
    const Text path = UniqueFilePath(folder, SanitizeFileName(title), u".html", usedStems_);
    if (!WriteFile(path, [&detail](EncodingFileSink& sink) { sink.PutText(detail.View()); })) ++result.DetailFailures;
    ProcessPendingMessages();
}

void ProductExport::SaveImage(int32_t r, const Text& keywordLine, ExportResult& result) {
    // Read before the request, whose wait processes messages.
    const Text address(CellOf(RowAt(r), ProductColumn::Image));
    const Text title(CellOf(RowAt(r), ProductColumn::Title));
    const int32_t rowNumber = r + 1;
    ShowStatus(u"正在下载商品图片..(" + Text::FromInt(gridRowCount_) + u"/" + Text::FromInt(rowNumber) + u")" +
               address);
    // A product without an image has nothing to fetch; that is no failure.
    if (address.Trimmed().IsEmpty()) return;
    const Text url = ImageRequestUrl(address, options_.BigImage);
    // Addresses come from the page: only web addresses are fetched.
    const ByteBlock bytes = HasWebScheme(url) ? FetchImage(url) : ByteBlock();
    // Nothing, or an error page, is no image: no file for it.
    const Text ext = ImageExtensionOf(bytes);
    if (ext.IsEmpty()) {
        ++result.ImageFailures;
        return;
    }
    Text folderName = u"商品图片";
    if (options_.PerKeywordFile) folderName += u"_" + SanitizeFileName(keywordLine);
    const Text folder = JoinPath(folder_, CutToUtf8Bytes(folderName, kMaxFileNameBytes));
    const Text path = UniqueFilePath(folder, SanitizeFileName(title), ext, usedStems_);
    if (!WriteBytesToFile(path, bytes)) ++result.ImageSaveFailures;
}

ByteBlock ProductExport::FetchImage(const Text& url) {
    // A host given up would cost a time-out for each of its images; after a
    // cancel (a close of the window) nothing is asked.
    HostGiveUp& host = imageHosts_[UrlHostPart(url, true).ToLowerAscii()];
    if ((cancelled_ && cancelled_()) || host.GivenUp()) return ByteBlock();
    if (!web_) web_ = std::make_unique<CenWuWangYeFangWenLei>();
    WebRequest request;
    request.url = url;
    request.timeoutMs = imageTimeoutMs_;
    request.referer = u"-1";
    request.cancelled = cancelled_;
    ByteBlock bytes;
    web_->PerformRequest(bytes, request);
    // A cancelled read says nothing of the host.
    if (web_->LastRequestCancelled()) return bytes;
    host.Record(HostGiveUp::ReadOf(web_->LastRequestUnanswered(), web_->LastRequestTimedOut()));
    return bytes;
}

ExportResult ProductExport::Run() {
    ExportResult result;
    Start();
    std::vector<Output> outputs = GatherRows(result);
    // The chosen file holds rows without a keyword line, and is written (even
    // empty) whenever no per-keyword file is.
    const bool perKeyword = options_.PerKeywordFile && outputs.size() > 1;
    WriteFiles(PlanFiles(outputs, perKeyword), result);
    rows_.reset();
    result.Message = MessageOf(result, perKeyword);
    return result;
}

void ProductExport::Start() {
    SplitNumberPlaceholders(ChooseTemplate(options_), pieces_, numbers_);
    csv_ = IsCsv(options_);
    shops_ = options_.ShopFilter ? ParseShopList(options_.ShopList) : TextSet();
    prices_ = options_.PriceFilter ? ParsePriceList(options_.PriceList) : TextToIntMap();
    folder_ = GetFolderPart(options_.Path);
    extension_ = GetFileExtension(GetFileName(options_.Path));
    usedStems_.Clear();
    imageHosts_.clear();

    // The rows and titles as they are now; handlers that run while messages are
    // processed may sort or clear the grid, or close the panel that holds it.
    // The snapshot reads the rows in place until then; the grid is not used again.
    rows_ = std::make_unique<GridRowsSnapshot>(grid_);
    gridRowCount_ = rows_->RowCount();
    columns_ = grid_.ColumnCount();
    titles_.Clear();
    for (int32_t c = 0; c < columns_; ++c) titles_.Add(grid_.GetColumnTitle(c));
    MakeRowSteps();
    lastPumpNs_ = 0;
}

void ProductExport::MakeRowSteps() {
    // A literal piece is encoded once unless a surrogate at its edge may pair
    // with the text beside it; a row writes the bytes the pieces give as one text.
    rowSteps_.clear();
    stepBytes_.clear();
    for (int i = 0; i < pieces_.Count(); ++i) {
        RowStep step{RowStep::Cell};
        const std::u16string_view piece = pieces_[i].View();
        if (numbers_[i] < 0) {
            if (piece.empty()) continue;
            step.piece = i;
            step.kind = IsLowSurrogate(piece.front()) || IsHighSurrogate(piece.back()) ? RowStep::Piece : RowStep::Bytes;
            if (step.kind == RowStep::Bytes) {
                step.start = stepBytes_.size();
                stepBytes_ += EncodingFileSink::Encoded(piece, options_.Encoding);
                step.size = stepBytes_.size() - step.start;
            }
        } else if (numbers_[i] >= 1) {
            const int32_t column = PlaceholderColumn(numbers_[i]);
            step.column = column < columns_ ? column : -1;
        } else {
            continue;
        }
        rowSteps_.push_back(step);
    }
    hasPieceSteps_ = std::any_of(rowSteps_.begin(), rowSteps_.end(), [](const RowStep& s) { return s.kind == RowStep::Piece; });
    rowCells_.assign(static_cast<size_t>(std::count_if(rowSteps_.begin(), rowSteps_.end(),
                                                       [](const RowStep& s) { return s.kind == RowStep::Cell; })),
                     std::u16string_view());
    stepBytes_.append(kLiteralCopyBytes, '\0');
}

std::vector<ProductExport::Output> ProductExport::GatherRows(ExportResult& result) {
    // One output per keyword line in per-keyword mode, in order of first
    // appearance, so a sorted grid still gives every line all of its rows.
    // Otherwise the one file takes the rows that pass the filters, picked
    // again as it is written, and nothing is gathered; descriptions and
    // images are saved on the way.
    std::vector<Output> outputs(1);
    std::unordered_map<Text, size_t> outputOf;
    const bool slowRows = options_.SaveDetails || options_.DownloadImages;
    if (options_.PerKeywordFile || slowRows) {
        for (int32_t r = 0; r < gridRowCount_; ++r) {
            if (slowRows || r % kRowsPerClockRead == 0) PumpOnTimeSlice();
            const GridRow& row = RowAt(r);
            const Text keywordLine = KeywordLineOf(row.UserValue);
            if (!PassesFilters(row, keywordLine)) continue;
            size_t target = 0;
            if (options_.PerKeywordFile && !keywordLine.IsEmpty()) {
                auto [it, added] = outputOf.try_emplace(keywordLine, outputs.size());
                if (added) outputs.push_back(Output{keywordLine, {}});
                target = it->second;
            }
            if (options_.SaveDetails) SaveDetail(r, keywordLine, result);
            if (options_.DownloadImages) SaveImage(r, keywordLine, result);
            if (options_.PerKeywordFile) outputs[target].rows.push_back(r);
        }
    }
    ShowStatus(Text());
    return outputs;
}

std::vector<ProductExport::PlannedFile> ProductExport::PlanFiles(const std::vector<Output>& outputs,
                                                                 bool perKeyword) const {
    std::vector<PlannedFile> files;
    // Two lines can give one file name ("a/b" and "a／b", or past the name
    // limit), or the chosen file's: later ones get " (2)", " (3)", ...
    TextSet fileStems;
    if (!perKeyword || !outputs[0].rows.empty()) {
        fileStems.Add(NativeForm(JoinPath(folder_, GetFileBaseName(GetFileName(options_.Path)))));
        files.push_back({options_.Path, options_.PerKeywordFile ? &outputs[0] : nullptr});
    }
    if (perKeyword) {
        const Text suffix = extension_.IsEmpty() ? Text() : u"." + extension_;
        const int suffixBytes = Utf8Bytes(suffix);
        for (size_t i = 1; i < outputs.size(); ++i) {
            const Text name = UniqueStem(folder_, SanitizeFileName(outputs[i].keywordLine), suffixBytes, fileStems);
            files.push_back({JoinPath(folder_, name + suffix), &outputs[i]});
        }
    }
    return files;
}

void ProductExport::WriteFiles(const std::vector<PlannedFile>& files, ExportResult& result) const {
    // Every file is written; the message names the first that failed, else the last.
    result.Written = true;
    Text failedPath;
    for (const PlannedFile& file : files) {
        result.Path = file.path;
        const Output* rows = file.rows;
        if (!WriteFile(file.path, [this, rows](EncodingFileSink& sink) { WriteRows(sink, rows); }) &&
            failedPath.IsEmpty()) {
            result.Written = false;
            failedPath = file.path;
        }
    }
    if (!result.Written) result.Path = failedPath;
}

Text ProductExport::MessageOf(const ExportResult& result, bool perKeyword) {
    Text message;
    if (perKeyword)
        message = (result.Written ? u"已导出（不同关键词独立文件）：" : u"导出失败！（不同关键词独立文件）") + result.Path;
    else
        message = (result.Written ? u"已导出：" : u"导出失败！") + result.Path;
    if (result.DetailFailures > 0) message += u"\r\n详情内容保存失败：" + Text::FromInt(result.DetailFailures);
    if (result.ImageFailures > 0) message += u"\r\n商品图片下载失败：" + Text::FromInt(result.ImageFailures);
    if (result.ImageSaveFailures > 0) message += u"\r\n商品图片保存失败：" + Text::FromInt(result.ImageSaveFailures);
    return message;
}

Text ToBigImageUrl(const Text& address, bool bigImage) {
    if (!bigImage) return address;
    Text size;
    const int marker = address.Find(u"com/n", 0, true);
    if (marker >= 0) {
        const int start = marker + 5;
        const int end = address.FindChar(u'/', start);
        if (end >= 0) size = address.Mid(start, end - start);
    }
    return address.Replace(u"/n" + size + u"/", u"/n0/");
}

Text RowAddresses(const CenWuChaoLieKuang& grid) {
    Text text;
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        if (!text.IsEmpty()) text += u"\r\n";
        text.Str().append(grid.CellView(r, ProductColumn::Address));
    }
    return text;
}
