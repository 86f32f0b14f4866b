// The program's like() against the engine's own on a connection without it: every case is
// asked of both, and of the program's also with the texts declared well-formed where they are.
#include "DataFixture.h"
#include "data/Connection.h"

#include <QtTest>
#include <sqlite3.h>

using namespace lumora;

namespace {

// The storage class an argument is bound with. Keeping it apart from the bytes lets the same bytes
// be tried as TEXT and as BLOB, which like() answers differently.
enum class Kind { Text, Blob, Null, Integer, Real };

// Bytes holds the content for Text and Blob, the number written out in digits for Integer and
// Real, and nothing for Null. Bind turns the digits back into a number.
struct Arg {
    Kind Type = Kind::Text;
    QByteArray Bytes;
};

// A text with a NUL inside must come in as a QByteArray with its length given; a bare literal
// would be cut at the NUL on conversion.
Arg Text(const QByteArray& bytes) {
    return {Kind::Text, bytes};
}
Arg Blob(const QByteArray& bytes) {
    return {Kind::Blob, bytes};
}
Arg Null() {
    return {Kind::Null, {}};
}
Arg Integer(int value) {
    return {Kind::Integer, QByteArray::number(value)};
}
// QByteArray::number keeps six significant digits by default. That is exact for 1.5, but a value
// with more digits would be bound rounded.
Arg Real(double value) {
    return {Kind::Real, QByteArray::number(value)};
}

void Bind(sqlite3_stmt* stmt, int index, const Arg& arg) {
    switch (arg.Type) {
    case Kind::Text:
        // The length is passed instead of -1 so that bytes after a NUL are bound too: "a\0b" goes
        // in as three bytes, and it is like() that has to stop at the NUL. An empty array still
        // gives a non-null pointer, so "" is bound as an empty text and not as NULL.
        sqlite3_bind_text(stmt, index, arg.Bytes.constData(), int(arg.Bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    case Kind::Blob:
        sqlite3_bind_blob(stmt, index, arg.Bytes.constData(), int(arg.Bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    case Kind::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case Kind::Integer:
        sqlite3_bind_int(stmt, index, arg.Bytes.toInt());
        break;
    case Kind::Real:
        sqlite3_bind_double(stmt, index, arg.Bytes.toDouble());
        break;
    }
}

// "1", "0", "null" or "error: " and the engine's message, for "value like pattern".
QString Like(sqlite3* db, const Arg& pattern, const Arg& value) {
    // SQLite turns "X like Y" into the call like(Y, X), so ?1, the pattern, is the function's
    // first argument and ?2, the value, its second.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "select ?2 like ?1", -1, &stmt, nullptr) != SQLITE_OK)
        return QStringLiteral("prepare failed");
    Bind(stmt, 1, pattern);
    Bind(stmt, 2, value);
    QString result;
    // An error raised inside like() appears here and not while preparing, because the arguments
    // are bound values. The pattern over the length limit takes the error branch.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                     ? QStringLiteral("null")
                     : QString::number(sqlite3_column_int(stmt, 0));
    else
        result = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return result;
}

} // namespace

// addColumn and QFETCH need Arg as a registered meta-type. The macro has to stand outside any
// namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(Arg)

class TestLike : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCOMPARE(m_dir.Exec(QString::fromUtf8(test::SchemaSql)), QString());
        m_ours.Open(m_dir.DatabasePath());
        // Opened with the raw API and not through Connection, so the built-in like() stays in
        // place. The statements asked of it read no stored table, so an empty in-memory database
        // is enough.
        QCOMPARE(sqlite3_open(":memory:", &m_engine), SQLITE_OK);
    }

    // Closing a null handle does nothing, so this also works when initTestCase stopped before the
    // open. sqlite3_close refuses while statements are still open, which is one reason Like
    // finalizes its own.
    void cleanupTestCase() { sqlite3_close(m_engine); }

    void sameAsEngine_data() {
        QTest::addColumn<Arg>("pattern");
        QTest::addColumn<Arg>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("wellFormed"); // the value is well-formed UTF-8

        QTest::newRow("Chinese inside") << Text("%黄芪%") << Text("补气黄芪汤") << "1" << true;
        QTest::newRow("Chinese absent") << Text("%黄芪%") << Text("黄 芪") << "0" << true;
        // Only A to Z are folded. The next rows hold the other side of that rule: full-width and
        // accented letters match in their own case only.
        QTest::newRow("ASCII case folded") << Text("%Hq%") << Text("xhQx") << "1" << true;
        QTest::newRow("full-width letters exact only") << Text("%ａ%") << Text("Ａ") << "0" << true;
        QTest::newRow("accented letters exact only") << Text("%é%") << Text("É") << "0" << true;
        QTest::newRow("sharp s is no ss") << Text("%ss%") << Text("ß") << "0" << true;
        // The underscore has to take all three UTF-8 bytes of 汤 at once; a matcher counting bytes
        // would answer 0.
        QTest::newRow("_ is one character, a Chinese one too")
            << Text("%a_c%") << Text("xa汤c") << "1" << true;
        QTest::newRow("_ needs a character") << Text("_") << Text("") << "0" << true;
        QTest::newRow("% alone matches the empty text") << Text("%") << Text("") << "1" << true;
        QTest::newRow("%% matches anything") << Text("%%") << Text("x") << "1" << true;
        QTest::newRow("empty pattern, empty text") << Text("") << Text("") << "1" << true;
        QTest::newRow("empty pattern, some text") << Text("") << Text("a") << "0" << true;
        // 桂 does occur in the text, but as the third character; without a leading % the pattern is
        // tied to the start.
        QTest::newRow("no % at the start") << Text("桂%") << Text("麻黄桂枝") << "0" << true;
        // The first % takes "1", 0 takes the first zero, the second % takes "0%", then x matches.
        // The percent sign in the text is an ordinary character.
        QTest::newRow("percent in the text matches itself and more")
            << Text("%0%x%") << Text("100%x") << "1" << true;
        QTest::newRow("quotes") << Text("%'\"%") << Text("a'\"b") << "1" << true;
        QTest::newRow("U+FFFD in pattern and text")
            << Text("%\xEF\xBF\xBD%") << Text("a\xEF\xBF\xBD") << "1" << true;

        QTest::newRow("NULL pattern") << Null() << Text("x") << "null" << true;
        QTest::newRow("NULL text") << Text("%") << Null() << "null" << true;
        QTest::newRow("BLOB text never matches") << Text("%") << Blob("abc") << "0" << true;
        QTest::newRow("BLOB pattern never matches") << Blob("%") << Text("abc") << "0" << true;
        // NULL alone would give null. The answer 0 shows that the BLOB check comes before the NULL
        // check.
        QTest::newRow("BLOB before NULL") << Blob("%") << Null() << "0" << true;
        QTest::newRow("integer as its text") << Text("%23%") << Integer(1234) << "1" << true;
        QTest::newRow("real as its text") << Text("%.5%") << Real(1.5) << "1" << true;

        // Three bytes are bound, but matching ends at the NUL, so the b behind it is not seen. The
        // next row finds the a in front of it.
        QTest::newRow("text ends at NUL")
            << Text("%b%") << Text(QByteArray("a\0b", 3)) << "0" << true;
        QTest::newRow("match before NUL")
            << Text("%a%") << Text(QByteArray("a\0b", 3)) << "1" << true;
        // Of the five bytes only "%a" counts as the pattern; with "zz" included, "ba" would not
        // match.
        QTest::newRow("pattern ends at NUL")
            << Text(QByteArray("%a\0zz", 5)) << Text("ba") << "1" << true;

        // Malformed UTF-8, read as the engine reads it.
        QTest::newRow("over-long three-byte form of 黄 reads as 黄")
            << Text("%黄%") << Text("\xC9\xBB\x84") << "1" << false;
        // A byte from 0x80 to 0xBF with no lead byte before it is taken as a code point of its
        // own, so 0xB7 becomes U+00B7.
        QTest::newRow("stray continuation byte reads as U+00B7")
            << Text("%·%") << Text("x\xB7y") << "1" << false;
        // The lead byte E6 gives 6 and A1 adds six bits: 6 * 64 + 0x21 = 0x1A1. The x is no
        // continuation byte, so it ends the sequence and remains a character of its own.
        QTest::newRow("cut-off sequence before ASCII reads as U+01A1")
            << Text("%ơ%") << Text("\xE6\xA1x") << "1" << false;
        // C1 81 works out to 1 * 64 + 1 = 0x41, the code of A. Results below 0x80 from a
        // multi-byte form are replaced by U+FFFD, so this row must fail to match A and the next
        // one must match U+FFFD.
        QTest::newRow("over-long A is U+FFFD, not A")
            << Text("%A%") << Text("\xC1\x81") << "0" << false;
        QTest::newRow("over-long A is U+FFFD")
            << Text("%\xEF\xBF\xBD%") << Text("\xC1\x81") << "1" << false;
        // These bytes are correct UTF-8 for U+FFFE, hence wellFormed is true: the replacement by
        // U+FFFD has to happen even when the texts are declared well-formed.
        QTest::newRow("U+FFFE reads as U+FFFD")
            << Text("%\xEF\xBF\xBD%") << Text("\xEF\xBF\xBE") << "1" << true;
        // Continuation bytes are taken as long as they come, so the extra 0x80 shifts 0x9EC4 by
        // six more bits into another code point. A plain byte search for 黄 would wrongly report a
        // match here.
        QTest::newRow("extra continuation byte after 黄 makes another character")
            << Text("%黄%") << Text("黄\x80") << "0" << false;
        // The first 黄 is spoilt by the extra byte, the second is whole. A search that gives up
        // after the false hit would answer 0.
        QTest::newRow("extra continuation byte, 黄 again later")
            << Text("%黄%") << Text("黄\x80黄") << "1" << false;
        // The sequence is cut off on both sides, by % in the pattern and by the end in the text.
        // Both read as the same code point, so they match.
        QTest::newRow("malformed pattern")
            << Text("%\xE9\xBB%") << Text("\xE9\xBB") << "1" << false;
        QTest::newRow("surrogate in the text")
            << Text("%\xEF\xBF\xBD%") << Text("\xED\xA0\x80") << "1" << false;

        // The limit counts bytes and is inclusive: 50000 are accepted and answered with 0, 50001
        // raise the error.
        const QByteArray longest(50000, 'a');
        QTest::newRow("pattern at the length limit") << Text(longest) << Text("a") << "0" << true;
        QTest::newRow("pattern over the length limit")
            << Text(longest + "a") << Text("a") << "error: LIKE or GLOB pattern too complex"
            << true;
        // The pattern is too long here as well, but the answer is 0 and no error, so the BLOB
        // check also precedes the length check.
        QTest::newRow("BLOB before the length limit")
            << Text(longest + "a") << Blob("a") << "0" << true;
    }

    // The engine is compared with the expected answer first, so a wrong expectation in the table
    // fails there, before the program's own function is asked.
    void sameAsEngine() {
        QFETCH(Arg, pattern);
        QFETCH(Arg, value);
        QFETCH(QString, expected);
        QFETCH(bool, wellFormed);
        QCOMPARE(Like(m_engine, pattern, value), expected);
        QCOMPARE(Like(m_ours.Handle(), pattern, value), expected);
        if (wellFormed) {
            // The flag is state of the shared connection. It is cleared before the comparison
            // because a failing QCOMPARE returns at once and would leave it set for the rows
            // after.
            m_ours.Like().SetTextsWellFormed(true);
            const QString answer = Like(m_ours.Handle(), pattern, value);
            m_ours.Like().SetTextsWellFormed(false);
            QCOMPARE(answer, expected);
        }
    }

    // The pattern's plan is kept while the pattern stays the same; a statement whose
    // pattern changes from row to row must not answer with an old one.
    void patternChangingPerRow() {
        // The four rows give 1, 0, 1, 0. A plan kept from the first row, %a%, would give 1110. The
        // last row goes back to the first pattern, with a text it does not match.
        const char* sql = "select group_concat(v like p, '') from (select '%a%' as p, 'xa' as v "
                          "union all select '%b%', 'xa' union all select 'x%', 'xa' "
                          "union all select '%a%', 'b')";
        for (sqlite3* db : {m_engine, m_ours.Handle()}) {
            sqlite3_stmt* stmt = nullptr;
            QCOMPARE(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                     QByteArray("1010"));
            sqlite3_finalize(stmt);
        }
    }

    // Initials are ASCII in a file with lumora-db's search aid; a pattern that no ASCII text
    // can match lets the search skip them, so "no" must be the engine's answer for them all.
    void patternThatNoAsciiTextMatches_data() {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<bool>("mayMatch");
        QTest::newRow("ASCII") << QByteArray("%GZT%") << true;
        QTest::newRow("wildcards only") << QByteArray("%_%") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("Han") << QByteArray("%黄芪%") << false;
        QTest::newRow("ASCII and a letter with accent") << QByteArray("%GZé%") << false;
        // Seven bytes with é counted as two. The accent lies behind the NUL and so outside the
        // pattern, which is just "%GZ".
        QTest::newRow("after a NUL, which ends it") << QByteArray("%GZ\0é%", 7) << true;
        // Even malformed, a byte above 0x7F never reads as an ASCII character, so the pattern asks
        // for something no ASCII text has.
        QTest::newRow("malformed byte") << QByteArray("%GZ\xC9%") << false;
    }

    void patternThatNoAsciiTextMatches() {
        QFETCH(QByteArray, pattern);
        QFETCH(bool, mayMatch);
        QCOMPARE(PatternMayMatchAscii(
                     std::string_view(pattern.constData(), std::size_t(pattern.size()))),
                 mayMatch);
        // True only means that a match is possible, so there is nothing more to prove. False makes
        // a search skip texts, so it is checked against the engine with samples close to the
        // patterns.
        if (mayMatch)
            return;
        for (const char* text : {"GZT", "GZ", "gz", "GZE", "GZ?", ""})
            QCOMPARE(Like(m_engine, Text(pattern), Text(text)), QStringLiteral("0"));
    }

private:
    // Declared before the connection, so the connection is destroyed first, while the directory
    // object with its file still exists.
    test::FixtureDir m_dir;
    Connection m_ours;
    sqlite3* m_engine = nullptr;
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file itself.
QTEST_GUILESS_MAIN(TestLike)
#include "tst_Like.moc"
