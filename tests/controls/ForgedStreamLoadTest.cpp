// Every class with class support is loaded from damaged copies of its stream:
// forged counts, positions and lengths must give status -3 or an object that
// its class operations can still clone, save and load.

#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuBiaoQian.h"
#include "controls/CenWuChaoJiBianJiKuang1.h"
#include "controls/CenWuGunDongTiao1.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "controls/CenWuTuPianZu.h"
#include "controls/CenWuXiangMu.h"
#include "controls/CenWuXuanZeGa2.h"
#include "controls/CenWuXuanZhongKuang1.h"
#include "controls/CenWuYanSeXuanZeChuangKouLei.h"
#include "controls/CenWuYiRuYiChuShiJianLei.h"
#include "controls/CenWuZiTiLei1.h"
#include "controls/CenWuZuGeKuang1.h"
#include "controls/ChaoJiBianJiKuangYouJianCaiChanLei.h"
#include "controls/ZengJiangWeiTuLei.h"
#include "foundation/text/CenWuDouRuYiHangLei.h"
#include "foundation/containers/CenWuDuiLieLei.h"
#include "foundation/json/CenWuJSONJieDian.h"
#include "foundation/json/CenWuJSONKanTao.h"
#include "foundation/json/CenWuJSONLei.h"
#include "foundation/containers/CenWuJianZhiLei.h"
#include "foundation/text/CenWuKuaiSuXinZhaoWenBenLei.h"
#include "foundation/settings/CenWuNeiCunPeiZhiJiLei.h"
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "foundation/time/CenWuShiJianCeLiangLei.h"
#include "foundation/time/CenWuShiZhongJingTaiLei.h"
#include "foundation/time/CenWuShiZhongLei.h"
#include "foundation/random/CenWuSuiJiShuBuChongFuLei.h"
#include "foundation/containers/CenWuWeiZhiLei.h"
#include "foundation/text/CenWuWenBenQuChanZiLei.h"
#include "foundation/files/CenWuWenJianDouXieLei.h"
#include "foundation/time/CenWuYunHangZhuangTaiLei.h"
#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"
#include "foundation/containers/OrderedMaps.h"
#include "platform/core/Boxed.h"
#include "platform/net/WebResponse.h"
#include "tests/support/common/ForgedStreams.h"
#include "web/CenWuWangYeFangWenLei.h"
#include "web/CenWuWangYeJieXiLei.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

namespace {

// Owns one object to be damaged; offsets lists the stream byte positions to forge.
struct Sample {
    std::unique_ptr<ObjectBase> object;
    std::vector<int> offsets;  // empty: every byte of the stream
};

// Each object is given some content first (lists, counts, text, match results) so its saved stream
// has fields worth forging.
std::vector<Sample> Samples() {
    std::vector<Sample> all;
    // add takes ownership of the raw pointer in a unique_ptr.
    auto add = [&all](ObjectBase* o, std::vector<int> offsets = {}) {
        all.push_back(Sample{std::unique_ptr<ObjectBase>(o), std::move(offsets)});
    };

    auto* reader = new CenWuDouRuYiHangLei;
    reader->SourceText = u"one\r\ntwo";
    reader->Begin(Text());
    reader->SeparatorList.Add(u";");
    add(reader);

    auto* queue = new CenWuDuiLieLei;
    queue->Items.Add(new CenWuJianZhiLei(u"k", u"v"));
    queue->Counter = 2;
    add(queue);

    add(new CenWuJianZhiLei(u"key", u"value"));

    auto* node = new CenWuJSONJieDian;
    node->Name = u"n";
    node->Value = u"v";
    node->Children.Add(new CenWuJSONJieDian);
    add(node);
    add(new CenWuJSONKanTao);
    auto* json = new CenWuJSONLei;
    json->Load(Text(u"{\"a\":[1,2]}"));
    add(json);

    auto* index = new CenWuKuaiSuXinZhaoWenBenLei;
    index->Build(u"abAb");
    std::vector<int> indexOffsets;
    for (int i = 0; i < 8; ++i) indexOffsets.push_back(i);
    // For the text index, only the first 8 bytes and the 32 bytes starting at 8 + 262144 are
    // forged, rather than every byte.
    for (int i = 8 + 262144; i < 8 + 262144 + 32; ++i) indexOffsets.push_back(i);
    add(index, indexOffsets);

    auto* settings = new CenWuNeiCunPeiZhiJiLei;
    settings->SetValue(u"s", u"k", u"v");
    add(settings);
    add(new CenWuPeiZhiLei);
    add(new CenWuShiJianCeLiangLei);
    add(new CenWuShiZhongJingTaiLei);
    add(new CenWuShiZhongLei);
    auto* deck = new CenWuSuiJiShuBuChongFuLei;
    deck->Next(3);
    add(deck);
    add(new CenWuWeiZhiLei);
    auto* buffer = new CenWuWenBenQuChanZiLei;
    buffer->SetText(u"abc");
    add(buffer);
    add(new CenWuWenJianDouXieLei);
    add(new CenWuYunHangZhuangTaiLei);
    add(new CenWuZhengZeBiaoDaShiLei);
    auto* byText = new WenBenDaoLuoJiXingHaXiBiao;
    byText->Set(u"a", true);
    add(byText);
    add(new BianZhengShuDaoBianZhengShuHaXiBiao);
    add(new BianZhengShuDaoWenBenXingHaXiBiao);
    add(new ChangZhengShuDaoZhengShuHaXiBiao);

    auto* parser = new CenWuWangYeJieXiLei;
    // Two matches, so the saved parser holds a list of found ranges within the page text.
    parser->FindAll(u"<div class=\"a\">x</div><div class=\"a\">y</div>", u"div.a", false);
    add(parser);
    add(new CenWuWangYeFangWenLei);

    auto* font = new CenWuZiTiLei1;
    font->FaceName = u"微软雅黑";
    add(font);
    add(new CenWuYiRuYiChuShiJianLei);
    auto* button = new CenWuAnNiu1;
    button->fontText = u"宋体, 9, 0, 0, 0, 0, 0";
    button->svgSources[0] = ByteBlock(std::string_view("<svg/>"));
    add(button);
    add(new CenWuXuanZhongKuang1);
    add(new ZengJiangWeiTuLei);
    add(new CenWuBiaoQian);
    add(new CenWuGunDongTiao1);
    add(new CenWuXuanZeGa2);
    add(new CenWuXiangMu(u"项目", 1, 2, 3, 4));
    // One source, one bitmap and one draw mode are added together, so the three lists have equal
    // length.
    auto* images = new CenWuTuPianZu;
    ByteBlock svg(std::string_view("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 2 2'/>"));
    images->Sources.push_back(svg);
    images->Bitmaps.emplace_back();
    images->DrawModes.Add(0);
    add(images);
    auto* combo = new CenWuZuGeKuang1;
    // List, hint and value texts give the combo several text and list fields to damage.
    combo->SetListText(u"a|1\r\nb|2");
    combo->SetHintText(u"排序：");
    combo->ValueTexts.Add(u"v");
    add(combo);
    add(new CenWuYanSeXuanZeChuangKouLei);
    auto* edit = new CenWuChaoJiBianJiKuang1;
    edit->SetToolTipText(u"提示");
    edit->SetName(u"关键词");
    add(edit);
    add(new ChaoJiBianJiKuangYouJianCaiChanLei);
    auto* states = new CenWuMFCZuJianPeiZhiLei;
    states->SaveMode = 1;
    add(states);

    add(new BoxedInt);
    add(new BoxedBool);
    auto* response = new WebResponse;
    response->HeaderLines.Add(u"Content-Type: text/html");
    add(response);
    return all;
}

}  // namespace

// SCOPED_TRACE names the class, so a failure shows which sample's damaged stream broke the check.
TEST(ForgedStreams, EveryClassLoadsOrRefusesDamagedStreams) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(Text(sample.object->GetClassInfo().Name).ToUtf8());
        LoadForgedStreams(*sample.object, CheckLoadedObject, sample.offsets);
    }
}

// Besides the common check, every found result must fit inside the page text. This covers each
// index from -1 up to MatchCount, including the out-of-range ends.
TEST(ForgedStreams, PageParserResultsStayInsideThePage) {
    CenWuWangYeJieXiLei sample;
    sample.FindAll(u"<p>a</p><p>b</p>", u"p", false);
    LoadForgedStreams(sample, [](ObjectBase& object, int status) {
        CheckLoadedObject(object, status);
        auto& parser = static_cast<CenWuWangYeJieXiLei&>(object);
        for (int i = -1; i <= parser.MatchCount(); ++i) EXPECT_LE(parser.GetFound(i).Length(), parser.PageText.Length());
    });
}
