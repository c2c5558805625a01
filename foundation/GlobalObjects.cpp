/*
 * Each global is a static local of its accessor, which C++ builds on the accessor's first call and
 * destroys at exit in the reverse order of construction. The BuildAtStart object below calls every
 * accessor during static initialisation. Changeable globals come back by non-const reference, so
 * callers edit the one shared object in place; constants come back by const reference that stays
 * valid until exit.
 */
#include "foundation/GlobalObjects.h"

// Empty until a caller assigns it.
Text& LastWebSocketUrl() {
    static Text value;
    return value;
}

ObjectArray& FontWidthCaches() {
    static ObjectArray value;
    return value;
}

ObjectArray& FontHeightCaches() {
    static ObjectArray value;
    return value;
}

TextToIntMap& FontCacheIndex() {
    static TextToIntMap value;
    return value;
}

const Text& SampleText() {
    static const Text value(u"岑aA雾");
    return value;
}

ByteBlock& IconCacheBytes() {
    static ByteBlock value;
    return value;
}

// Worked example: the key "\r\n866," finds the cp866 row and neither 20866 nor 21866, because
// there the digits 866 follow other digits rather than a line break.
const Text& CodePageTable() {
    // The key "\r\n" + code page + "," finds exactly one row, never the tail of a longer number.
    static const Text value(
        u"\r\n708,ASMO-708,阿拉伯字符 (ASMO 708)"
        u"\r\n720,DOS-720,阿拉伯字符 (DOS)"
        u"\r\n28596,iso-8859-6,阿拉伯字符 (ISO)"
        u"\r\n1256,windows-1256,阿拉伯字符 (Windows)"
        u"\r\n1257,windows-1257,波罗的海字符 (Windows)"
        u"\r\n852,ibm852,中欧字符 (DOS)"
        u"\r\n28592,iso-8859-2,中欧字符 (ISO)"
        u"\r\n1250,windows-1250,中欧字符 (Windows)"
        u"\r\n936,gbk,简体中文 (GB2312)"
        u"\r\n950,big5,繁体中文 (Big5)"
        u"\r\n862,DOS-862,希伯来字符 (DOS)"
        u"\r\n866,cp866,西里尔字符 (DOS)"
        u"\r\n874,windows-874,泰语 (Windows)"
        u"\r\n932,shift_jis,日语 (Shift-JIS)"
        u"\r\n949,ks_c_5601-1987,朝鲜语"
        u"\r\n1251,windows-1251,西里尔字符 (Windows)"
        u"\r\n1252,iso-8859-1,西欧字符"
        u"\r\n1253,windows-1253,希腊字符 (Windows)"
        u"\r\n1254,iso-8859-9,土耳其字符 (Windows)"
        u"\r\n1255,windows-1255,希伯来字符 (Windows)"
        u"\r\n1258,windows-1258,越南字符 (Windows)"
        u"\r\n20866,koi8-r,西里尔字符 (KOI8-R)"
        u"\r\n21866,koi8-ru,西里尔字符 (KOI8-U)"
        u"\r\n28595,iso-8859-5,西里尔字符 (ISO)"
        u"\r\n28597,iso-8859-7,希腊字符 (ISO)"
        u"\r\n28598,iso-8859-8,希伯来字符 (ISO-Visual)"
        u"\r\n38598,iso-8859-8-i,希伯来字符 (ISO-Logical)"
        u"\r\n50932,_autodetect,日语 (自动选择)"
        u"\r\n51932,euc-jp,日语 (EUC)"
        u"\r\n52936,hz-gb-2312,简体中文 (HZ)"
        u"\r\n65001,utf-8,Unicode (UTF-8) \r\n");
    return value;
}

// Each line is the name, one space and the numeric reference; the last line has no trailing
// "\r\n".
const Text& HtmlEntityTable() {
    // Four numbers differ from HTML 4 on purpose: nbsp is a plain space, and circ,
    // ring and ieth stand for the Latin-1 letters their names suggest.
    static const Text value(
        u"&quot; &#34;\r\n&amp; &#38;\r\n&lt; &#60;\r\n&gt; &#62;\r\n&nbsp; &#32;\r\n"
        u"&iexcl; &#161;\r\n&Aacute; &#193;\r\n&aacute; &#225;\r\n&cent; &#162;\r\n"
        u"&circ; &#194;\r\n&acirc; &#226;\r\n&pound; &#163;\r\n&Atilde; &#195;\r\n"
        u"&atilde; &#227;\r\n&curren; &#164;\r\n&auml; &#228;\r\n&yen; &#165;\r\n"
        u"&ring; &#197;\r\n&aring; &#229;\r\n&brvbar; &#166;\r\n&AElig; &#198;\r\n"
        u"&aelig; &#230;\r\n&sect; &#167;\r\n&Ccedil; &#199;\r\n&ccedil; &#231;\r\n"
        u"&uml; &#168;\r\n&Egrave; &#200;\r\n&egrave; &#232;\r\n&copy; &#169;\r\n"
        u"&Eacute; &#201;\r\n&eacute; &#233;\r\n&ordf; &#170;\r\n&Ecirc; &#202;\r\n"
        u"&ecirc; &#234;\r\n&laquo; &#171;\r\n&Euml; &#203;\r\n&euml; &#235;\r\n"
        u"&not; &#172;\r\n&Igrave; &#204;\r\n&igrave; &#236;\r\n&shy; &#173;\r\n"
        u"&Iacute; &#205;\r\n&iacute; &#237;\r\n&reg; &#174;\r\n&Icirc; &#206;\r\n"
        u"&icirc; &#238;\r\n&macr; &#175;\r\n&Iuml; &#207;\r\n&iuml; &#239;\r\n"
        u"&deg; &#176;\r\n&ETH; &#208;\r\n&ieth; &#240;\r\n&plusmn; &#177;\r\n"
        u"&Ntilde; &#209;\r\n&ntilde; &#241;\r\n&sup2; &#178;\r\n&Ograve; &#210;\r\n"
        u"&ograve; &#242;\r\n&sup3; &#179;\r\n&Oacute; &#211;\r\n&oacute; &#243;\r\n"
        u"&acute; &#180;\r\n&Ocirc; &#212;\r\n&ocirc; &#244;\r\n&micro; &#181;\r\n"
        u"&Otilde; &#213;\r\n&otilde; &#245;\r\n&para; &#182;\r\n&Ouml; &#214;\r\n"
        u"&ouml; &#246;\r\n&middot; &#183;\r\n&times; &#215;\r\n&divide; &#247;\r\n"
        u"&cedil; &#184;\r\n&Oslash; &#216;\r\n&oslash; &#248;\r\n&sup1; &#185;\r\n"
        u"&Ugrave; &#217;\r\n&ugrave; &#249;\r\n&ordm; &#186;\r\n&Uacute; &#218;\r\n"
        u"&uacute; &#250;\r\n&raquo; &#187;\r\n&Ucirc; &#219;\r\n&ucirc; &#251;\r\n"
        u"&frac14; &#188;\r\n&Uuml; &#220;\r\n&uuml; &#252;\r\n&frac12; &#189;\r\n"
        u"&Yacute; &#221;\r\n&yacute; &#253;\r\n&frac34; &#190;\r\n&THORN; &#222;\r\n"
        u"&thorn; &#254;\r\n&iquest; &#191;\r\n&szlig; &#223;\r\n&yuml; &#255;\r\n"
        u"&Agrave; &#192;\r\n&agrave; &#224;\r\n&ldquo; &#8220;\r\n&rdquo; &#8221;");
    return value;
}

// Both texts are empty until written.
Text& ProgramTitle() {
    static Text value;
    return value;
}

Text& HelpText() {
    static Text value;
    return value;
}

// Default-constructed here; no pattern is set by this accessor.
CenWuZhengZeBiaoDaShiLei& CommentRegex() {
    static CenWuZhengZeBiaoDaShiLei value;
    return value;
}

// At each position the alternatives are tried in order, so a blank line is taken together with its
// following breaks before the leading-blank alternative can match part of it; a lone "\r" or "\n"
// is matched last.
const Text& BlankTrimPattern() {
    // The backslash sequences are regex escapes, not control characters; the
    // blanks are U+3000 and U+0020.
    static const Text value(u"^[\u3000 \\t]*$[\\r\\n]*|^[ \u3000\\t]+|[ \u3000\\t]+$|\\r|\\n");
    return value;
}

// The lazy "+?" stops at the first ">", and [\s\S] also crosses line breaks. So "<a><b>" gives two
// matches, a tag split over lines still matches, and "<>" alone gives none.
const Text& TagPattern() {
    static const Text value(u"<[\\s\\S]+?>");
    return value;
}

const Text& DefaultUserAgent() {
    static const Text value(
        u"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        u"Chrome/106.0.0.0 Safari/537.36 Edg/106.0.1370.52");
    return value;
}

const Text& FirefoxUserAgent() {
    static const Text value(u"Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:87.0) Gecko/20100101 Firefox/87.0");
    return value;
}

// Returning the map takes no lock; callers hold TimerRegistryLock themselves while they change it.
BianZhengShuDaoBianZhengShuHaXiBiao& TimerRegistry() {
    static BianZhengShuDaoBianZhengShuHaXiBiao value;
    return value;
}

Mutex& TimerRegistryLock() {
    static Mutex value;
    return value;
}

// Empty until the colour picker fills it.
IntToObjectMap& ColourGridImageCache() {
    static IntToObjectMap value;
    return value;
}

namespace {

// Builds every global before main() in table order, so none is first built
// from a destructor at exit.
struct BuildAtStart {
    // The call order sets the construction order and so the reverse order of destruction.
    // ColourGridImageCache, built last, goes first, and TimerRegistryLock outlives TimerRegistry.
    // That holds only if no other static initialiser reached one of them earlier.
    BuildAtStart() {
        LastWebSocketUrl();
        FontWidthCaches();
        FontHeightCaches();
        FontCacheIndex();
        SampleText();
        IconCacheBytes();
        CodePageTable();
        HtmlEntityTable();
        ProgramTitle();
        HelpText();
        CommentRegex();
        BlankTrimPattern();
        TagPattern();
        DefaultUserAgent();
        FirefoxUserAgent();
        TimerRegistry();
        TimerRegistryLock();
        ColourGridImageCache();
    }
} buildAtStart;

}  // namespace
