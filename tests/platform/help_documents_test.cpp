// Where the program finds its own documents.

#include "platform/help_documents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include "tests/support/test_files.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// HowToUse.txt is in both directories and resolves to the earlier one; License.txt is only in the
// second; Missing.txt is a file in neither, so the answer falls back to the first directory's
// path.
TEST(HelpDocumentPath, TakesTheFirstDirectoryThatHoldsTheDocumentElseTheFirstOfAll) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString beside = root.filePath(u"bin"_s);
    const QString data = root.filePath(u"share/zarventa"_s);
    PlaceDocument(beside, u"HowToUse.txt"_s);
    PlaceDocument(data, u"HowToUse.txt"_s);
    PlaceDocument(data, u"License.txt"_s);
    // Making Missing.txt a folder in data means a lookup that only tested whether the path exists
    // would pick data; the expected answer from beside shows that a folder is passed over.
    ASSERT_TRUE(QDir().mkpath(data + u"/Missing.txt"_s));  // a folder is no document
    const QStringList directories{beside, data};
    EXPECT_EQ(HelpDocumentPath(u"HowToUse.txt"_s, directories), beside + u"/HowToUse.txt"_s);
    EXPECT_EQ(HelpDocumentPath(u"License.txt"_s, directories), data + u"/License.txt"_s);
    EXPECT_EQ(HelpDocumentPath(u"Missing.txt"_s, directories), beside + u"/Missing.txt"_s);
}

// beside lacks HowToUse.de.txt but data has it, so the translation wins even from a later
// directory; for "fr" there is none, and the English file comes from the first directory that
// holds it; an empty language goes straight to English.
TEST(TranslatedHelpDocumentPath, TakesTheLanguagesDocumentWhereThereIsOneElseEnglish) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString beside = root.filePath(u"bin"_s);
    const QString data = root.filePath(u"share/zarventa"_s);
    PlaceDocument(beside, u"HowToUse.txt"_s);
    PlaceDocument(data, u"HowToUse.de.txt"_s);
    const QStringList directories{beside, data};
    EXPECT_EQ(TranslatedHelpDocumentPath(u"HowToUse.txt"_s, u"de"_s, directories),
              data + u"/HowToUse.de.txt"_s);
    EXPECT_EQ(TranslatedHelpDocumentPath(u"HowToUse.txt"_s, u"fr"_s, directories),
              beside + u"/HowToUse.txt"_s);
    EXPECT_EQ(TranslatedHelpDocumentPath(u"HowToUse.txt"_s, {}, directories),
              beside + u"/HowToUse.txt"_s);
}

TEST(HelpDocumentDirectories, AreBesideTheProgramThenTheDataDirectoryOfItsPrefix) {
    const QStringList directories = HelpDocumentDirectories(u"/opt/zarventa/bin"_s);
    ASSERT_GE(directories.size(), 2);
    EXPECT_EQ(directories[0], u"/opt/zarventa/bin");
    EXPECT_EQ(directories[1], u"/opt/zarventa/share/zarventa");
    // A set built from the list has the same size only when no directory appears twice.
    EXPECT_EQ(directories.size(), QSet<QString>(directories.begin(), directories.end()).size());
}

}  // namespace
}  // namespace zarventa::test_support
