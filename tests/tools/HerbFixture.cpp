#include "HerbFixture.h"

#include "tools/db/DatabaseWriter.h"

#include <sqlite3.h>

namespace lumora::test {

namespace {

using builder::Formula;

Formula Make(std::int64_t id, const char* name, std::initializer_list<const char*> herbs) {
    Formula f;
    f.Id = id;
    f.Name = name;
    f.Source = "《测试》";
    f.Effect = "测试";
    f.Usage = "测试";
    for (const char* herb : herbs) {
        f.Herbs.push_back({herb, "9g", ""});
        f.Ingredients += std::string(f.Ingredients.empty() ? "" : "，") + herb;
    }
    if (f.Ingredients.empty())
        f.Ingredients = "原方已佚";
    return f;
}

} // namespace

HerbFixture::HerbFixture() {
    const std::vector<Formula> formulas = {
        Make(1, "桂枝汤", {"桂枝", "芍药", "炙甘草", "生姜", "大枣"}),
        Make(2, "小建中汤", {"桂枝", "芍药", "炙甘草", "生姜", "大枣", "胶饴"}),
        Make(3, "桂枝加大黄汤", {"桂枝", "芍药", "甘草", "生姜", "大枣", "大黄"}),
        Make(4, "四物汤", {"当归", "川芎", "白芍", "熟地黄"}),
        Make(5, "桃红四物汤", {"当归", "川芎", "赤芍", "生地黄", "桃仁", "红花"}),
        Make(6, "肾气丸", {"干地黄", "薯蓣", "山茱萸", "泽泻", "茯苓", "牡丹皮", "桂枝", "附子"}),
        Make(7, "麻黄汤", {"麻黄", "桂枝", "杏仁", "炙甘草"}),
        Make(8, "藻草方", {"海藻", "甘草", "陈皮"}),
        Make(9, "佚方", {}),
        Make(10, "某草方", {"某草", "桂枝"}),
        Make(11, "白芍桂枝汤", {"桂枝", "白芍", "甘草", "生姜", "大枣"}),
    };
    builder::WriteDatabase(formulas, Path().toStdString(), "test");
}

QString HerbFixture::Exec(const QString& sql) const {
    sqlite3* db = nullptr;
    QString error;
    if (sqlite3_open(Path().toUtf8().constData(), &db) == SQLITE_OK) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message ? message : "failed");
        sqlite3_free(message);
    } else {
        error = QStringLiteral("cannot open");
    }
    sqlite3_close(db);
    return error;
}

} // namespace lumora::test
