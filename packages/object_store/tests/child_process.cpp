/*
 * Plays a process that writes to a store and then either exits normally or hangs until killed.
 * Both modes open the store with the test model under the given directory; arguments it cannot use
 * end with exit code 2.
 */
#include "child_process.h"

#include "test_entities.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <thread>

int runStoreChild(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4) return 2;
  const QByteArray mode = argv[2];
  const QString dir = QString::fromLocal8Bit(argv[3]);
  auto store = objectstore::Store::open(storetest::model(), dir, QStringLiteral("grp"));
  auto box = store->box<storetest::Note>();
  auto note = [](int i) {
    storetest::Note n;
    n.title = QStringLiteral("note %1").arg(i);
    n.rank = i;
    return n;
  };
  if (mode == "write") {
    const int count = argc > 4 ? atoi(argv[4]) : 10;
    std::vector<storetest::Note> notes;
    notes.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) notes.push_back(note(i));
    box.putMany(notes);
    return 0;
  }
  if (mode == "hang") {
    std::vector<storetest::Note> committed{note(0), note(1), note(2)};
    box.putMany(committed);
    store->runInTransaction(objectstore::TxMode::Write, [&] {
      for (int i = 0; i < 1000; ++i) {
        auto n = note(100 + i);
        box.put(n);
      }
      std::printf("in-transaction\n");
      // Piped stdout is buffered, so without the flush the parent would wait in vain for this
      // line. The endless loop after it keeps the transaction from committing.
      std::fflush(stdout);
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    return 0;
  }
  return 2;
}
