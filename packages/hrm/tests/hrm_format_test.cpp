// How hiring values read on screen.
#include "hrm/hrm_format.h"

#include <gtest/gtest.h>

namespace {

using namespace hrm;

// Statuses match after trimming and without regard to case, and several spellings share one label.
// An unknown status is shown as words in grey: ON_HOLD_LONG reads "On hold long".
TEST(HrmFormat, StatusTableWithItsColours) {
  struct Row {
    const char* status;
    bool completed;
    const char* label;
    QRgb color;
  };
  const Row rows[] = {
      {"open", false, "To Do", 0xFFB54708},
      {" TODO ", false, "To Do", 0xFFB54708},
      {"to_do", false, "To Do", 0xFFB54708},
      {" In_Progress ", false, "In progress", 0xFF2F6FED},
      {"overdue", false, "Overdue", 0xFFC9372C},
      {"DONE", false, "Done", 0xFF0F7B5F},
      {"completed", false, "Done", 0xFF0F7B5F},
      {"closed", false, "Closed", 0xFF0F7B5F},
      {"", false, "To Do", 0xFFB54708},
      {"  ", true, "Done", 0xFF0F7B5F},
      {"ON_HOLD_LONG", false, "On hold long", 0xFFB5BCC5},
  };
  for (const auto& row : rows) {
    TaskEntity task;
    task.status = QString::fromUtf8(row.status);
    // Only the blank row sets a completion time. It shows that completedAt decides when the status
    // says nothing: blank and completed is Done, empty and not completed is To Do.
    if (row.completed) task.completedAt = QDateTime(QDate(2024, 1, 1), QTime(9, 0));
    const HrmTaskStatus status = HrmTaskStatus::of(task);
    EXPECT_EQ(status.label, QString::fromUtf8(row.label)) << row.status;
    EXPECT_EQ(status.color, QColor(row.color)) << row.status;
  }
}

TEST(HrmFormat, TaskRowsDeadlinesAssigneesAndCreatedLines) {
  const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));
  TaskEntity task;
  // Yesterday at 18:00 against a now of today at 12:00, so the deadline has passed and the row
  // starts out red.
  task.deadline = QDateTime(QDate(2024, 3, 9), QTime(18, 0));
  EXPECT_EQ(hrmTaskRow(task, now).value("deadlineColor").value<QColor>(), QColor(0xFFC9372C));
  task.completedAt = now;
  EXPECT_EQ(hrmTaskRow(task, now).value("deadlineColor").value<QColor>(), QColor(0xFF3D4550))
      << "an overdue deadline of a completed task is not red";
  EXPECT_EQ(hrmTaskRow(task, now).value("deadlineText"), QStringLiteral("09.03.2024 · 18:00"));
  EXPECT_EQ(hrmTaskRow(TaskEntity{}, now).value("deadlineText"), QStringLiteral("No deadline"));

  // Runs of spaces count as one break, and only the first two words give letters: "mia van der
  // Stone" becomes MV, not MS.
  EXPECT_EQ(hrmInitials(QStringLiteral("  mia   van  der Stone ")), QStringLiteral("MV"));
  EXPECT_EQ(hrmInitials(QStringLiteral("   ")), QString());
  // Checks only that one seed gives the same colour twice, so the palette can change without
  // touching this test.
  EXPECT_EQ(hrmSeedColor(QStringLiteral("u1"), hrmAssigneePalette()),
            hrmSeedColor(QStringLiteral("u1"), hrmAssigneePalette()));
  // An owner with a blank name reads as no assignee, though the id is set.
  task.owner = TaskOwnerEntity{.id = "u1", .name = "  "};
  EXPECT_EQ(hrmTaskRow(task, now).value("assigneeName"), QString());

  struct Created {
    std::optional<QDateTime> at;
    QString by;
    QString line;
  };
  const QDateTime at(QDate(2024, 3, 5), QTime(10, 0));
  const Created rows[] = {{std::nullopt, "", ""},
                          {at, "", "Created 05.03.2024 · 10:00"},
                          {std::nullopt, " Ann ", "Created · by Ann"},
                          {at, "Ann", "Created 05.03.2024 · 10:00 · by Ann"}};
  for (const auto& row : rows) {
    TaskEntity t;
    t.createdAt = row.at;
    // An empty name leaves createdBy unset, so those rows test a missing creator and not a blank
    // one.
    if (!row.by.isEmpty()) t.createdBy = TaskOwnerEntity{.id = "u", .name = row.by};
    EXPECT_EQ(hrmCreatedLine(t), row.line);
  }
  TaskEntity chips;
  // The type's name is blank and so gives no chip; the candidate's is the only one left.
  chips.type = TaskTypeEntity{1, " "};
  chips.candidate = TaskCandidateEntity{3, "Ann"};
  const QVariantList list = hrmTaskRow(chips, now).value("chips").toList();
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].toMap().value("kind"), QStringLiteral("candidate"));
}

// Kept rows must read exactly as freshly built ones, whatever changed between two builds.
TEST(HrmFormat, KeptTaskRowsReadAsRowsBuiltAfresh) {
  const auto taskOf = [](qint64 id, int deadlineHour) {
    TaskEntity t;
    t.id = id;
    t.title = QStringLiteral("Task %1").arg(id);
    t.deadline = QDateTime(QDate(2024, 3, 10), QTime(deadlineHour, 0));
    return t;
  };
  // The reference result: each row is built from scratch, with isLast set from its position in the
  // list.
  const auto fresh = [](const QList<TaskEntity>& tasks, const QDateTime& now) {
    QVariantList rows;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
      QVariantMap row = hrmTaskRow(tasks[i], now);
      row.insert(QStringLiteral("isLast"), i + 1 == tasks.size());
      rows << row;
    }
    return rows;
  };
  const QDateTime morning(QDate(2024, 3, 10), QTime(9, 0));
  // One HrmTaskRows serves every step below, so each call starts from what the previous one kept.
  // A new object per step would test nothing about kept rows.
  HrmTaskRows rows;
  QList<TaskEntity> tasks{taskOf(1, 10), taskOf(2, 14)};
  EXPECT_EQ(rows.rowsOf(tasks, morning), fresh(tasks, morning));

  // A further page: the old last row is no longer last.
  tasks << taskOf(3, 16) << taskOf(4, 18);
  EXPECT_EQ(rows.rowsOf(tasks, morning), fresh(tasks, morning));
  // A task changed in the middle, and one gone from the end.
  tasks[1].title = QStringLiteral("Renamed");
  // Task 4 goes, so task 3 must become last again although the task itself did not change.
  tasks.removeLast();
  EXPECT_EQ(rows.rowsOf(tasks, morning), fresh(tasks, morning));
  // Time passes a deadline: that row turns red though its task is the same.
  const QDateTime noon(QDate(2024, 3, 10), QTime(12, 0));
  const QVariantList atNoon = rows.rowsOf(tasks, noon);
  EXPECT_EQ(atNoon, fresh(tasks, noon));
  // Deadlines are 10:00 and 14:00, so at noon the first row is red and the second still dark.
  EXPECT_EQ(atNoon[0].toMap().value("deadlineColor").value<QColor>(), QColor(0xFFC9372C));
  EXPECT_EQ(atNoon[1].toMap().value("deadlineColor").value<QColor>(), QColor(0xFF3D4550));
  // Another list altogether.
  const QList<TaskEntity> other{taskOf(7, 8)};
  EXPECT_EQ(rows.rowsOf(other, noon), fresh(other, noon));
  EXPECT_TRUE(rows.rowsOf({}, noon).isEmpty());
}

TEST(HrmFormat, SubtitleCounts) {
  // No count yet gives the plain caption, which differs from a known count of zero.
  EXPECT_EQ(hrmTasksSubtitle(std::nullopt), "HRM tasks");
  EXPECT_EQ(hrmTasksSubtitle(0), "0 tasks");
  EXPECT_EQ(hrmTasksSubtitle(1), "1 task");
  EXPECT_EQ(hrmTasksSubtitle(12), "12 tasks");
}

TEST(HrmFormat, ApplicationChipsTintsAndTheStageStrip) {
  struct Chip {
    const char* status;
    const char* label;
  };
  // Unlike task statuses, an unknown application status keeps its underscore: ON_HOLD reads
  // "On_hold", not "On hold".
  for (const Chip& c : {Chip{"ACTIVE", "Active"}, Chip{"Refused", "Refused"},
                        Chip{"completed", "Completed"}, Chip{"ON_HOLD", "On_hold"}, Chip{"", ""}})
    EXPECT_EQ(hrmApplicationStatus(QString::fromUtf8(c.status)).value("label"),
              QString::fromUtf8(c.label));

  const QVariantMap tinted = hrmTint(QStringLiteral("#1d4fb8"));
  EXPECT_EQ(tinted.value("foreground").value<QColor>(), QColor(0xFF1D4FB8));
  // The background is the same colour at about 14% opacity; the tolerance leaves room for rounding
  // of the alpha value.
  EXPECT_NEAR(tinted.value("background").value<QColor>().alphaF(), 0.14, 0.01);
  // QColor itself can parse "red" and "#abc", yet both fall back to the neutral tint here, as does
  // an empty text.
  for (const char* neutral : {"red", "#abc", ""})
    EXPECT_EQ(hrmTint(QString::fromUtf8(neutral)).value("foreground").value<QColor>(),
              QColor(0xFF3D4550));
  EXPECT_EQ(hrmTint(std::nullopt).value("background").value<QColor>(), QColor(0xFFF1F3F5));

  HrmApplicationEntity a;
  a.stages = {HrmLabelEntity{1, "A", {}}, HrmLabelEntity{2, "B", {}}, HrmLabelEntity{3, "C", {}}};
  // With stage 2 current, the line between 1 and 2 is dark as already travelled and the one
  // between 2 and 3 grey. Neighbours must agree on their shared line, and the outer ends have
  // none.
  a.currentStageId = 2;
  QStringList seen;
  for (const QVariant& v : hrmPipeline(a)) {
    const QVariantMap s = v.toMap();
    seen << s.value("state").toString() + '/' + s.value("leftLine").toString() + '/' +
                s.value("rightLine").toString();
  }
  EXPECT_EQ(seen, QStringList({"done/none/dark", "current/dark/grey", "later/grey/none"}));
  EXPECT_EQ(hrmNextStage(a)->name, "C");
  a.currentStageId = 3;
  EXPECT_FALSE(hrmNextStage(a)) << "the last stage has no next";
  // An id that is in no stage: there is no next stage, and the first stage reads as later, not
  // done.
  a.currentStageId = 99;
  EXPECT_FALSE(hrmNextStage(a));
  EXPECT_EQ(hrmPipeline(a).at(0).toMap().value("state"), QStringLiteral("later"));
}

TEST(HrmFormat, AddressesLeaveOnlyAsWebAddresses) {
  struct Row {
    const char* in;
    std::optional<QString> out;
  };
  const Row rows[] = {{"linkedin.com/in/ann", "https://linkedin.com/in/ann"},
                      {"http://example.org/a", "http://example.org/a"},
                      {"HTTPS://example.org/cv.pdf", "https://example.org/cv.pdf"},
                      {"javascript:alert(1)", std::nullopt},
                      {"file:///etc/passwd", std::nullopt},
                      {"   ", std::nullopt}};
  for (const auto& row : rows)
    EXPECT_EQ(hrmWebAddress(QString::fromUtf8(row.in)), row.out) << row.in;
  // Male and female match in any case; another value or none gives an empty text.
  EXPECT_EQ(hrmGenderText(QStringLiteral("MALE")), "Male");
  EXPECT_EQ(hrmGenderText(QStringLiteral("Female")), "Female");
  EXPECT_EQ(hrmGenderText(QStringLiteral("other")), "");
  EXPECT_EQ(hrmGenderText(std::nullopt), "");
}

}  // namespace
