#include "tools/db/Synthetic.h"

#include <array>
#include <string_view>

namespace lumora::builder {

namespace {

// splitmix64: tiny, and unlike the standard distributions the same on every library.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items) {
        return items[Below(N)];
    }

private:
    std::uint64_t m_state;
};

constexpr std::array<std::string_view, 60> kHerbs = {
    "人参",   "白术", "茯苓", "甘草", "当归", "川芎", "白芍", "熟地黄", "桂枝",   "麻黄",
    "杏仁",   "石膏", "知母", "黄连", "黄芩", "黄柏", "栀子", "柴胡",   "半夏",   "陈皮",
    "枳实",   "厚朴", "大黄", "黄芪", "附子", "干姜", "细辛", "五味子", "麦冬",   "生地黄",
    "玄参",   "丹参", "赤芍", "桃仁", "红花", "牛膝", "杜仲", "山药",   "山茱萸", "泽泻",
    "牡丹皮", "防风", "荆芥", "羌活", "独活", "薄荷", "连翘", "金银花", "桔梗",   "枳壳",
    "木香",   "砂仁", "苍术", "香附", "乌药", "龙骨", "牡蛎", "酸枣仁", "远志",   "大枣"};
constexpr std::array<std::string_view, 8> kDoses = {"3g",  "6g",  "9g",  "10g",
                                                    "12g", "15g", "20g", "30g"};
constexpr std::array<std::string_view, 6> kRemarks = {"", "", "", "先煎", "后下", "包煎"};
constexpr std::array<std::string_view, 12> kBooks = {"《伤寒论》（东汉·张仲景）",
                                                     "《金匮要略》（东汉·张仲景）",
                                                     "《太平惠民和剂局方》（宋·太平惠民和剂局）",
                                                     "《小儿药证直诀》（宋·钱乙）",
                                                     "《脾胃论》（金·李东垣）",
                                                     "《丹溪心法》（元·朱丹溪）",
                                                     "《景岳全书》（明·张景岳）",
                                                     "《医方集解》（清·汪昂）",
                                                     "《温病条辨》（清·吴瑭）",
                                                     "《医林改错》（清·王清任）",
                                                     "《千金要方》（唐·孙思邈）",
                                                     "《外科正宗》（明·陈实功）"};
constexpr std::array<std::string_view, 16> kEffects = {
    "益气健脾", "养血活血", "清热解毒", "疏肝理气", "温中散寒", "化痰止咳", "滋阴降火", "祛风除湿",
    "安神定志", "消食和胃", "利水渗湿", "补肾填精", "宣肺平喘", "凉血止血", "行气止痛", "收敛固涩"};
constexpr std::array<std::string_view, 16> kSigns = {
    "恶寒发热", "头身疼痛", "口渴咽干", "心悸失眠", "脘腹胀满", "食少便溏", "腰膝酸软", "咳嗽痰多",
    "小便不利", "舌红少苔", "舌淡苔白", "脉细数",   "脉沉迟",   "面色萎黄", "倦怠乏力", "胸胁胀痛"};
constexpr std::array<std::string_view, 6> kKinds = {"汤", "散", "丸", "饮", "膏", "丹"};

} // namespace

std::vector<Formula> SyntheticFormulas(std::size_t count, std::uint64_t seed) {
    Random random(seed);
    std::vector<Formula> formulas;
    formulas.reserve(count);
    for (std::size_t n = 1; n <= count; ++n) {
        Formula f;
        f.Id = static_cast<std::int64_t>(n);
        f.Origin = "synthetic";

        const std::size_t herbCount = 4 + random.Below(11);
        std::array<bool, kHerbs.size()> used{};
        for (std::size_t i = 0; i < herbCount; ++i) {
            std::size_t k = random.Below(kHerbs.size());
            while (used[k])
                k = (k + 1) % kHerbs.size();
            used[k] = true;
            HerbRow h{std::string(kHerbs[k]), std::string(random.Pick(kDoses)),
                      std::string(random.Pick(kRemarks))};
            if (!f.Ingredients.empty())
                f.Ingredients += "，";
            f.Ingredients += h.Herb + h.Dose;
            f.Herbs.push_back(std::move(h));
        }
        // A name from two herbs, a number that keeps names apart, and a kind of preparation.
        f.Name = f.Herbs[0].Herb.substr(0, 3) + f.Herbs[1].Herb.substr(0, 3) +
                 std::to_string(n % 1000) + std::string(random.Pick(kKinds));
        f.Source = std::string(random.Pick(kBooks));
        f.Effect = std::string(random.Pick(kEffects)) + "，" + std::string(random.Pick(kEffects)) +
                   "。主治";
        const std::size_t signs = 8 + random.Below(30);
        for (std::size_t i = 0; i < signs; ++i)
            f.Effect += std::string(random.Pick(kSigns)) + (i + 1 < signs ? "，" : "。");
        f.Preparation = "上药共为粗末，以水煎煮，去滓取汁。";
        f.Usage = "水煎服，每日一剂，分二次温服。";
        f.Caution = random.Below(3) == 0 ? "孕妇慎用。" : "";
        formulas.push_back(std::move(f));
    }
    return formulas;
}

} // namespace lumora::builder
