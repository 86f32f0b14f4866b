// Reading and checking the sources: chapter files, CSV files, and the messages that
// point at the wrong file, record and field.
#include "tools/db/CsvSource.h"
#include "tools/db/JsonSource.h"
#include "tools/db/Validate.h"

#include <QtTest>

using namespace lumora::builder;

namespace {

// A formula in the chapter-file format; tests replace a part of it to break one rule.
const char* const kGoodFormula = R"({"id": 1001, "name": "麻黄汤",
  "source": "《伤寒论》", "effect": "发汗解表，宣肺平喘。",
  "ingredients": "麻黄三两（9g），桂枝二两（6g），杏仁七十个（6g），炙甘草一两（3g）",
  "preparation": "", "usage": "水煎服。", "caution": "",
  "herbs": [{"herb": "麻黄", "dose": "9g", "remark": "先煎"},
            {"herb": "桂枝", "dose": "6g", "remark": ""}]})";

std::string Chapter(const std::string& formulas) {
    return R"({"chapter": "解表剂", "formulas": [)" + formulas + "]}";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos)
        qFatal("fixture text not found: %s", from.c_str());
    return text.replace(at, from.size(), to);
}

Diagnostics Check(const std::string& fileText, HerbCheck herbCheck = HerbCheck::Strict) {
    Diagnostics d;
    const auto formulas = ReadChapterText(fileText, "01-jiebiao.json", d);
    ValidateFormulas(formulas, herbCheck, d);
    return d;
}

QString All(const std::vector<std::string>& messages) {
    QStringList list;
    for (const auto& m : messages)
        list << QString::fromStdString(m);
    return list.join('\n');
}

} // namespace

class TestSources : public QObject {
    Q_OBJECT
private slots:
    void goodChapterReads();
    void badChapter_data();
    void badChapter();
    void herbOutsideCompositionIsAWarningForImports();
    void csvParse_data();
    void csvParse();
    void csvMalformed_data();
    void csvMalformed();
    void csvRoundTrip();
    void csvImportErrors_data();
    void csvImportErrors();
};

void TestSources::goodChapterReads() {
    Diagnostics d;
    const auto formulas = ReadChapterText(Chapter(kGoodFormula), "01-jiebiao.json", d);
    ValidateFormulas(formulas, HerbCheck::Strict, d);
    QVERIFY2(!d.HasErrors(), qPrintable(All(d.Errors)));
    QCOMPARE(formulas.size(), std::size_t(1));
    QCOMPARE(formulas[0].Id, 1001);
    QCOMPARE(formulas[0].Herbs.size(), std::size_t(2));
    QCOMPARE(formulas[0].Herbs[0].Remark, std::string("先煎"));
}

void TestSources::badChapter_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message"); // must occur in one of the errors
    const std::string good = kGoodFormula;
    const auto row = [](const char* name, const std::string& file, const char* message) {
        QTest::newRow(name) << QByteArray::fromStdString(file) << QString::fromUtf8(message);
    };
    row("duplicate id", Chapter(good + "," + Replace(good, "麻黄汤", "桂枝汤")),
        "formula 1001 (桂枝汤), field \"id\": duplicate id");
    row("missing id", Chapter(Replace(good, R"("id": 1001, )", "")),
        "(formula 1 in the list): formula without id (麻黄汤), field \"id\": missing");
    row("id not a number", Chapter(Replace(good, "1001", "\"1001\"")),
        "field \"id\": must be a whole number");
    row("id beyond 32 bits", Chapter(Replace(good, "1001", "2147483648")),
        "must be between 1 and 2147483647");
    row("id of another chapter", Chapter(Replace(good, "1001", "2001")),
        "formula 2001 (麻黄汤), field \"id\": outside this chapter's range 1001-1999");
    row("empty name", Chapter(Replace(good, "\"麻黄汤\"", "\"  \"")),
        "formula 1001, field \"name\": must not be empty");
    row("empty usage", Chapter(Replace(good, "水煎服。", "")),
        "formula 1001 (麻黄汤), field \"usage\": must not be empty");
    row("missing key", Chapter(Replace(good, R"("caution": "",)", "")),
        "field \"caution\": missing");
    row("unknown field",
        Chapter(Replace(good, R"("caution": "",)", R"("caution": "", "dosage": "",)")),
        "formula 1001 (麻黄汤), field \"dosage\": unknown field");
    row("unknown herb field",
        Chapter(Replace(good, R"("remark": "先煎")", R"("remark": "先煎", "note": "")")),
        "field \"herbs[1].note\": unknown field");
    row("unknown top-level field", R"({"chapter": "解表剂", "title": "", "formulas": []})",
        "01-jiebiao.json: unknown top-level field \"title\"");
    row("text where a number belongs", Chapter(Replace(good, "\"发汗解表，宣肺平喘。\"", "12")),
        "field \"effect\": must be a text");
    row("malformed UTF-8", Chapter(Replace(good, "宣肺平喘", "宣肺\xE5\xB9\xB3\xFF")),
        "01-jiebiao.json: formula 1001, field \"effect\": malformed UTF-8");
    row("malformed UTF-8 in a herb", Chapter(Replace(good, "先煎", "\xC0\xAF")),
        "field \"herbs[1].remark\": malformed UTF-8");
    row("control character", Chapter(Replace(good, "水煎服。", "水煎\\u001f服。")),
        "field \"usage\": contains a control character");
    row("herb not in composition", Chapter(Replace(good, R"("herb": "桂枝")", R"("herb": "白芍")")),
        "field \"herbs[2].herb\": 白芍 does not occur in the composition");
    row("no herb rows",
        Chapter(Replace(good, R"([{"herb": "麻黄", "dose": "9g", "remark": "先煎"},
            {"herb": "桂枝", "dose": "6g", "remark": ""}])",
                        "[]")),
        "field \"herbs\": no herb rows");
    row("not JSON", "{\"chapter\": \"解表剂\",\n \"formulas\": [,]}",
        "01-jiebiao.json: line 2: not valid JSON");
}

void TestSources::badChapter() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    const Diagnostics d = Check(file.toStdString());
    QVERIFY2(d.HasErrors(), "the bad file passed");
    QVERIFY2(All(d.Errors).contains(message), qPrintable(All(d.Errors)));
}

void TestSources::herbOutsideCompositionIsAWarningForImports() {
    const std::string file =
        Chapter(Replace(kGoodFormula, R"("herb": "桂枝")", R"("herb": "白芍")"));
    const Diagnostics d = Check(file, HerbCheck::Lenient);
    QVERIFY2(!d.HasErrors(), qPrintable(All(d.Errors)));
    QVERIFY(All(d.Warnings).contains(QString::fromUtf8("白芍 does not occur in the composition")));
}

void TestSources::csvParse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("records"); // fields joined with '|'
    QTest::newRow("plain, CR LF") << QByteArray("a,b\r\nc,d\r\n") << QStringList{"a|b", "c|d"};
    QTest::newRow("LF and no final break") << QByteArray("a,b\nc,d") << QStringList{"a|b", "c|d"};
    QTest::newRow("quoted comma, quote, line break")
        << QByteArray("\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n")
        << QStringList{"x,y|say \"hi\"|two\r\nlines"};
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBFid,name\r\n") << QStringList{"id|name"};
    QTest::newRow("empty fields") << QByteArray(",,\r\n\"\",x,\r\n") << QStringList{"||", "|x|"};
    QTest::newRow("blank lines skipped")
        << QByteArray("a\r\n\r\nb\r\n\r\n") << QStringList{"a", "b"};
    QTest::newRow("Chinese") << QByteArray("桂枝汤,\"桂枝，芍药\"\n")
                             << QStringList{QString::fromUtf8("桂枝汤|桂枝，芍药")};
}

void TestSources::csvParse() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, records);
    std::string error;
    const auto parsed = ParseCsv(text.toStdString(), error);
    QVERIFY2(parsed.has_value(), error.c_str());
    QStringList got;
    for (const CsvRecord& r : *parsed) {
        QStringList fields;
        for (const auto& f : r.Fields)
            fields << QString::fromStdString(f);
        got << fields.join('|');
    }
    QCOMPARE(got, records);
}

void TestSources::csvMalformed_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unclosed quote")
        << QByteArray("a,b\r\n\"open,c\r\n") << "2: a quoted field is never closed";
    QTest::newRow("quote inside a field")
        << QByteArray("ab\"c\r\n") << "1: a quote inside an unquoted field";
    QTest::newRow("text after closing quote")
        << QByteArray("\"ab\"c\r\n") << "1: text after the closing quote";
}

void TestSources::csvMalformed() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    std::string error;
    QVERIFY(!ParseCsv(text.toStdString(), error).has_value());
    QVERIFY2(QString::fromStdString(error).startsWith(message), error.c_str());
}

void TestSources::csvRoundTrip() {
    Formula f;
    f.Id = 7;
    f.Name = "自拟方, \"甲\"";
    f.Source = "门诊经验";
    f.Effect = "第一行\r\n第二行";
    f.Ingredients = "黄芪30g，当归6g";
    f.Usage = "水煎服";
    f.Caution = " 孕妇慎用";
    f.Herbs = {{"黄芪", "30g", ""}, {"当归", "6g", "酒洗, 后下"}};
    Formula g = f;
    g.Id = 8;
    g.Name = "第二方";
    g.Herbs = {{"当归", "6g", ""}};

    std::string formulasText;
    std::string herbsText;
    WriteCsvSources({f, g}, formulasText, herbsText);
    Diagnostics d;
    const auto back = ReadCsvSources(formulasText, "f.csv", herbsText, "h.csv", d);
    QVERIFY2(!d.HasErrors(), qPrintable(All(d.Errors)));
    QCOMPARE(back.size(), std::size_t(2));
    // Leading and trailing blanks are trimmed on import, as everywhere else.
    f.Caution = "孕妇慎用";
    g.Caution = f.Caution;
    for (std::size_t i = 0; i < 2; ++i) {
        const Formula& want = i == 0 ? f : g;
        QCOMPARE(back[i].Id, want.Id);
        QCOMPARE(back[i].Name, want.Name);
        QCOMPARE(back[i].Effect, want.Effect);
        QCOMPARE(back[i].Caution, want.Caution);
        QCOMPARE(back[i].Herbs.size(), want.Herbs.size());
        for (std::size_t k = 0; k < want.Herbs.size(); ++k) {
            QCOMPARE(back[i].Herbs[k].Herb, want.Herbs[k].Herb);
            QCOMPARE(back[i].Herbs[k].Remark, want.Herbs[k].Remark);
        }
    }
}

void TestSources::csvImportErrors_data() {
    QTest::addColumn<QByteArray>("formulas");
    QTest::addColumn<QByteArray>("herbs");
    QTest::addColumn<QString>("message");
    const QByteArray header = "id,name,source,effect,ingredients,preparation,usage,caution\r\n";
    const QByteArray row = "1,黄芪汤,经验方,补气,黄芪30g,,水煎服,\r\n";
    const QByteArray herbs = "recipe_id,herb,dose,remark\r\n1,黄芪,30g,\r\n";
    QTest::newRow("unknown column")
        << QByteArray("id,name,colour\r\n") << herbs << "f.csv:1: unknown column \"colour\"";
    QTest::newRow("missing column")
        << QByteArray("id,name\r\n") << herbs << "f.csv:1: required column \"source\" is missing";
    QTest::newRow("id not a number")
        << header + "x1,黄芪汤,经验方,补气,黄芪30g,,水煎服,\r\n"
        << herbs << "f.csv:2: formula without id, field \"id\": \"x1\" is not a whole number";
    QTest::newRow("duplicate id") << header + row + row << herbs
                                  << "f.csv:3: formula 1 (黄芪汤), field \"id\": duplicate id";
    QTest::newRow("herb of unknown formula")
        << header + row << QByteArray("recipe_id,herb,dose,remark\r\n9,黄芪,30g,\r\n")
        << "h.csv:2, field \"recipe_id\": no formula has the id 9";
    QTest::newRow("wrong field count") << header + "1,黄芪汤,经验方\r\n"
                                       << herbs << "f.csv:2: 3 fields, the header has 8";
    QTest::newRow("malformed UTF-8") << header + "1,黄\xE8\xAA,经验方,补气,黄芪30g,,水煎服,\r\n"
                                     << herbs << "f.csv:2: malformed UTF-8";
    QTest::newRow("empty name") << header + "1,,经验方,补气,黄芪30g,,水煎服,\r\n"
                                << herbs << "f.csv:2: formula 1, field \"name\": must not be empty";
}

void TestSources::csvImportErrors() {
    QFETCH(QByteArray, formulas);
    QFETCH(QByteArray, herbs);
    QFETCH(QString, message);
    Diagnostics d;
    const auto read =
        ReadCsvSources(formulas.toStdString(), "f.csv", herbs.toStdString(), "h.csv", d);
    ValidateFormulas(read, HerbCheck::Lenient, d);
    QVERIFY2(All(d.Errors).contains(message), qPrintable(All(d.Errors)));
}

QTEST_APPLESS_MAIN(TestSources)
#include "tst_sources.moc"
