#include "tools/db/HerbAliases.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

namespace lumora::builder {

namespace {

// Each group names one herb. Single characters and names that are part of a different
// herb's name (芍药 inside 赤芍药) are left out, as they would match the wrong herb.
const std::initializer_list<std::initializer_list<std::string_view>> kGroups = {
    {"瓜蒌", "栝楼", "栝蒌", "全瓜蒌"},
    {"天花粉", "栝楼根", "瓜蒌根"},
    {"白术", "白朮", "於术"},
    {"苍术", "苍朮"},
    {"莪术", "莪朮"},
    {"山药", "薯蓣", "淮山药", "怀山药"},
    {"金银花", "银花", "忍冬花", "双花"},
    {"牡丹皮", "丹皮"},
    {"山茱萸", "山萸肉", "萸肉", "枣皮"},
    {"川芎", "芎䓖"},
    {"黄芪", "黄耆"},
    {"大黄", "川军", "锦纹"},
    {"麦冬", "麦门冬"},
    {"天冬", "天门冬"},
    {"玄参", "元参"},
    {"延胡索", "元胡", "玄胡", "玄胡索"},
    {"益母草", "坤草"},
    {"补骨脂", "破故纸"},
    {"牛蒡子", "大力子", "鼠粘子", "恶实"},
    {"陈皮", "橘皮", "广陈皮"},
    {"石菖蒲", "菖蒲"},
    {"龙眼肉", "桂圆肉"},
    {"重楼", "蚤休", "七叶一枝花"},
    {"冰片", "龙脑"},
    {"朱砂", "辰砂", "丹砂"},
    {"代赭石", "赭石"},
    {"芒硝", "朴硝"},
    {"荆芥", "假苏"},
    {"紫苏叶", "苏叶"},
    {"紫苏子", "苏子"},
    {"栀子", "山栀", "山栀子", "黄栀子"},
    {"黄连", "川连"},
    {"黄柏", "黄檗", "川柏"},
    {"何首乌", "首乌"},
    {"旋覆花", "金沸草"},
    {"款冬花", "冬花"},
    {"罂粟壳", "米壳"},
    {"牵牛子", "黑丑", "白丑", "二丑"},
    {"天南星", "南星"},
    {"胆南星", "胆星"},
    {"川贝母", "川贝"},
    {"浙贝母", "浙贝", "象贝"},
    {"薏苡仁", "苡仁", "米仁", "薏米"},
    {"龟甲", "龟板"},
    {"夜交藤", "首乌藤"},
    {"桑白皮", "桑根白皮"},
    {"川楝子", "金铃子"},
    {"三七", "田七", "参三七"},
    {"血竭", "麒麟竭"},
    {"续断", "川断"},
    {"威灵仙", "灵仙"},
    {"蕲蛇", "白花蛇"},
    {"全蝎", "全虫"},
    {"僵蚕", "白僵蚕"},
    {"地龙", "蚯蚓"},
    {"淫羊藿", "仙灵脾"},
    {"肉苁蓉", "大芸"},
    {"冬虫夏草", "虫草"},
    {"枸杞子", "杞子"},
    {"墨旱莲", "旱莲草"},
    {"芦根", "苇茎"},
    {"白茅根", "茅根"},
    {"仙鹤草", "龙芽草"},
    {"灶心土", "伏龙肝"},
    {"神曲", "六神曲", "六曲"},
    {"莱菔子", "萝卜子"},
    {"太子参", "孩儿参"},
    {"西洋参", "花旗参"},
    {"玉竹", "葳蕤", "萎蕤"},
    {"饴糖", "胶饴"},
    {"肉桂", "官桂", "桂心"},
    {"吴茱萸", "吴萸"},
    {"花椒", "蜀椒", "川椒"},
    {"高良姜", "良姜"},
    {"火麻仁", "麻子仁"},
    {"茵陈", "茵陈蒿"},
    {"蝉蜕", "蝉衣"},
    {"决明子", "草决明"},
    {"龙胆", "龙胆草"},
    {"车前子", "车前仁"},
    {"甘草", "国老"},
    {"淡豆豉", "香豉"},
    {"水牛角", "犀角"},
    {"杏仁", "苦杏仁"},
    {"五味子", "北五味子"},
    {"辛夷", "木笔花"},
    {"白鲜皮", "白藓皮"},
    {"鸡内金", "内金"},
    {"桑螵蛸", "螵蛸"},
    {"海螵蛸", "乌贼骨"},
};

} // namespace

std::vector<std::string> HerbAliasesIn(std::string_view text) {
    // Group numbers of every name, by the name's first character (three bytes of UTF-8),
    // so the text is walked once instead of searched once per name.
    static const auto byFirst = [] {
        std::unordered_map<std::string_view, std::vector<std::pair<std::string_view, std::size_t>>>
            index;
        std::size_t group = 0;
        for (const auto& names : kGroups) {
            for (std::string_view name : names)
                index[name.substr(0, 3)].emplace_back(name, group);
            ++group;
        }
        return index;
    }();

    std::vector<bool> present(kGroups.size());
    std::vector<std::string_view> found;
    for (std::size_t pos = 0; pos + 3 <= text.size(); ++pos) {
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            continue; // not the start of a character
        const auto candidates = byFirst.find(text.substr(pos, 3));
        if (candidates == byFirst.end())
            continue;
        for (const auto& [name, group] : candidates->second)
            if (text.substr(pos, name.size()) == name) {
                present[group] = true;
                found.push_back(name);
            }
    }
    std::vector<std::string> aliases;
    std::size_t group = 0;
    for (const auto& names : kGroups) {
        if (present[group++])
            for (std::string_view name : names)
                if (std::find(found.begin(), found.end(), name) == found.end() &&
                    std::find(aliases.begin(), aliases.end(), name) == aliases.end())
                    aliases.emplace_back(name);
    }
    return aliases;
}

} // namespace lumora::builder
