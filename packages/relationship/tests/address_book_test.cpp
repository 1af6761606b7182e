// vCard files as the desktop's address book: what a card gives and what a broken file gives.
#include "relationship/address_book.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "support/printers.h"

using networking::AddressBook;
using networking::AddressBookContact;

namespace {

// Each case is a whole file's text, and its contacts are compared by value with the list written
// out beside it: numbers, given name, family name, formatted name, then one label per number. A
// contact, number or label that is extra, lost or out of order fails the case.
TEST(AddressBookFiles, CardsReadAsDeviceContacts) {
  struct Case {
    const char* what;
    QByteArray text;
    QList<AddressBookContact> expected;
  };
  // A line starting with a blank continues the one before, and that one blank goes: "+40 711 111"
  // and " 111" give "+40 711 111111". N puts the family name first, so "Popescu;Maria" reads back
  // as Maria Popescu. A number with no type is labelled "mobile", and a bare HOME counts as a
  // type. Without FN the formatted name is nullopt, not empty text, and a card without a number is
  // still a contact.
  const Case cases[] = {
      {"a 3.0 card with folded lines and two numbers with types",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Popescu;Maria;;;\r\nFN:Maria Popescu\r\n"
       "TEL;TYPE=WORK,VOICE:+40 711 111\r\n 111\r\nTEL;TYPE=CELL:0722 222 222\r\nEND:VCARD\r\n",
       {{{"+40 711 111111", "0722 222 222"},
         "Maria",
         "Popescu",
         "Maria Popescu",
         {"work", "mobile"}}}},
      {"a 4.0 card with a tel: address and UTF-8 names",
       "BEGIN:VCARD\nVERSION:4.0\nFN:Ștefan Țăran\nN:Țăran;Ștefan;;;\n"
       "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+40733333333\nEND:VCARD\n",
       {{{"+40733333333"},
         QString::fromUtf8("Ștefan"),
         QString::fromUtf8("Țăran"),
         QString::fromUtf8("Ștefan Țăran"),
         {"mobile"}}}},
      {"a card with a formatted name only",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Ion Rusu Jr\nitem1.TEL:+40744\nTEL;HOME:+40745\nEND:VCARD\n",
       {{{"+40744", "+40745"}, "Ion", "Rusu", "Ion Rusu Jr", {"mobile", "home"}}}},
      {"a card without name and one without phone",
       "BEGIN:VCARD\nVERSION:3.0\nTEL:+40755\nEND:VCARD\n"
       "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann\nNOTE:escaped\\, text\nEND:VCARD\n",
       {{{"+40755"}, "", "", std::nullopt, {"mobile"}}, {{}, "Ann", "Lee", std::nullopt, {}}}},
  };
  for (const auto& c : cases) {
    const auto read = AddressBook::parse(c.text);
    // An ASSERT, because the next line dereferences the result, which holds no contacts after an
    // error. It ends the whole test, so the cases after a failing one are not run.
    ASSERT_TRUE(read) << c.what << ": " << read.error().toStdString();
    EXPECT_EQ(*read, c.expected) << c.what;
  }
}

// A full name alone names a person by its first two pieces at single blanks.
TEST(AddressBookFiles, AFullNameGivesTheFirstTwoPieces) {
  using Name = std::pair<QString, QString>;
  // The pieces are "Ion", "Rusu" and "Jr"; the third is dropped, not joined to the family name.
  EXPECT_EQ(AddressBook::getName(QStringLiteral("Ion Rusu Jr")), (Name{"Ion", "Rusu"}));
  EXPECT_EQ(AddressBook::getName(QStringLiteral("Ion")), (Name{"Ion", ""}));
  EXPECT_EQ(AddressBook::getName(QStringLiteral("Ion  Rusu")), (Name{"Ion", ""}))
      << "two blanks leave an empty second piece";
  EXPECT_EQ(AddressBook::getName(std::nullopt), (Name{"", ""}));
}

TEST(AddressBookFiles, ABrokenFileIsAClearErrorAndImportsNothing) {
  struct Case {
    const char* what;
    QByteArray text;
    const char* error;
  };
  const Case cases[] = {
      {"a card left open", "BEGIN:VCARD\nN:Lee;Ann\nTEL:+1\n", "the last card is not closed"},
      {"a card inside another", "BEGIN:VCARD\nBEGIN:VCARD\nEND:VCARD\n",
       "a card opens inside another at line 2"},
      {"not a vCard at all", "just some text\n", "no contact card in the file"},
      {"a line without value inside a card", "BEGIN:VCARD\nN Lee\nEND:VCARD\n",
       "line 2 has no value"},
  };
  for (const auto& c : cases) {
    const auto read = AddressBook::parse(c.text);
    ASSERT_FALSE(read) << c.what;
    EXPECT_EQ(read.error(), c.error) << c.what;
  }
}

// One book is walked through its states in order: nothing chosen, a broken file refused, a good
// file chosen, that file deleted, the choice withdrawn. Each step starts from what the one before
// left, so the blocks cannot be reordered.
TEST(AddressBookFiles, AccessIsAReadableChosenFile) {
  QTemporaryDir dir;
  // Qt applies the path only to QSettings objects made after this call, so it comes before the
  // book is used here.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  auto& book = AddressBook::instance();
  // The instance is shared by the whole program, so a choice left from earlier is dropped first.
  book.forget();
  EXPECT_FALSE(book.isGranted());
  const auto none = QCoro::waitFor(book.readAll());
  ASSERT_TRUE(none) << "no file chosen is an empty book";
  EXPECT_TRUE(none->isEmpty());

  const QString broken = dir.filePath("broken.vcf");
  QFile b(broken);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write("BEGIN:VCARD\nN:Lee;Ann\n");
  // Closed before the choice, so that the buffered text is on disk when the book reads it.
  b.close();
  const auto refused = QCoro::waitFor(book.choose(broken));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the last card is not closed");
  EXPECT_FALSE(book.isGranted()) << "a broken file is not remembered";

  const QString good = dir.filePath("contacts.vcf");
  QFile g(good);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write("BEGIN:VCARD\nN:Lee;Ann\nTEL:+40766\nEND:VCARD\n");
  g.close();
  ASSERT_TRUE(QCoro::waitFor(book.choose(good)));
  EXPECT_TRUE(book.isGranted());
  EXPECT_EQ(QCoro::waitFor(book.readAll()).value().size(), 1);
  // Taken while the file still exists, to compare with the signature after its removal.
  const QString readable = book.signature();
  // The file goes without the book being told, so isGranted() has to notice by itself, while
  // isChosen() stays true.
  ASSERT_TRUE(QFile::remove(good));
  EXPECT_FALSE(book.isGranted()) << "a file gone is no access";
  EXPECT_TRUE(book.isChosen()) << "a file gone is still the member's choice";
  EXPECT_FALSE(QCoro::waitFor(book.readAll())) << "a chosen file gone cannot be read";
  // Gone, withdrawn and readable are three different books to a sync.
  const QString gone = book.signature();
  EXPECT_NE(gone, readable);
  EXPECT_FALSE(gone.isEmpty()) << "a gone file would look withdrawn";
  book.forget();
  EXPECT_FALSE(book.isChosen());
  EXPECT_TRUE(book.signature().isEmpty());
}

// A large book is read and parsed on the reading thread, never the caller's, and gives what the
// parse of the same text gives.
TEST(AddressBookFiles, ALargeBookIsParsedOffTheCallersThread) {
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  QByteArray text;
  // Each card has its own name and number: 42 gives "Person42" and "+40 700000042", the number
  // padded to eight digits. A lost or swapped contact therefore shows in the comparison.
  for (int i = 0; i < 20000; ++i)
    text += QStringLiteral(
                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person%1;Ana;;;\r\nFN:Ana Person%1\r\n"
                "TEL;TYPE=CELL:+40 7%2\r\nEND:VCARD\r\n")
                .arg(i)
                .arg(i, 8, 10, QLatin1Char('0'))
                .toUtf8();
  const QString path = dir.filePath("large.vcf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  const auto expected = AddressBook::parse(text);
  ASSERT_TRUE(expected);
  ASSERT_EQ(expected->size(), 20000);

  QList<QThread*> readers;
  // Set only after the expected list was parsed on this thread, so just the book's own two reads
  // are recorded.
  AddressBook::setReadObserver([&readers] { readers << QThread::currentThread(); });
  auto& book = AddressBook::instance();
  ASSERT_TRUE(QCoro::waitFor(book.choose(path)));
  const QList<AddressBookContact> read = QCoro::waitFor(book.readAll()).value();
  // Taken away once both reads are done, because it holds a reference to the local list.
  AddressBook::setReadObserver({});
  book.forget();
  EXPECT_EQ(read, *expected);
  ASSERT_EQ(readers.size(), 2) << "the choice and the read each read the file once";
  for (QThread* reader : readers) EXPECT_NE(reader, QThread::currentThread());
}

}  // namespace
