// The office page over a floor of 30 shared rooms and 60 private offices in a 1440x900 window on
// a real X server, with every decoration moving (live rooms with their badge and equaliser, a
// speaker's glow, raised hands, framed cards orbiting, knock ripples): the median and 99th
// percentile of the time between drawn frames over 15 s, the resident memory, and then, with
// reduced motion asked for, the share of a core the page takes over 10 s of doing nothing.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "machine_context.h"
#include "office/office_page_state.h"
#include "office_domain/injector.h"
#include "office_domain/repositories/office_repository.h"
#include "ui_kit/reduced_motion.h"

namespace {

constexpr int kRooms = 30;
constexpr int kOffices = 60;

OfficePersonEntity person(int i) {
  return {QStringLiteral("u%1").arg(i), QStringLiteral("Person %1").arg(i), std::nullopt,
          i % 7 == 0};
}

// A floor where every kind of card and every decoration shows.
OfficeLobbyEntity busyFloor() {
  QList<OfficeRoomEntity> rooms;
  for (int i = 0; i < kRooms; ++i) {
    OfficeRoomEntity room;
    room.id = QStringLiteral("r%1").arg(i);
    room.name = QStringLiteral("Room %1").arg(i);
    room.kind = i % 3 == 0 ? OfficeRoomKind::reception
                           : (i % 3 == 1 ? OfficeRoomKind::stage : OfficeRoomKind::meeting);
    room.capacity = room.kind == OfficeRoomKind::stage ? 24 : 6;
    QList<OfficePersonEntity> present;
    for (int p = 0; p < 1 + i % 5; ++p) present.append(person(i * 10 + p));
    room.present = present;
    if (room.kind == OfficeRoomKind::meeting) {
      room.liveSince = QDateTime::currentDateTime().addSecs(-60 * i);
      room.speakerId = present.first().id;
      room.raisedHandIds = QList<QString>{present.last().id};
    }
    rooms.append(room);
  }
  static const OfficeStatus statuses[] = {OfficeStatus::inOffice, OfficeStatus::talking,
                                          OfficeStatus::focus,    OfficeStatus::idle,
                                          OfficeStatus::away,     OfficeStatus::offline};
  QList<OfficeEntity> offices;
  for (int i = 0; i < kOffices; ++i) {
    OfficeEntity office;
    office.id = QStringLiteral("o%1").arg(i);
    office.title = QStringLiteral("Office %1").arg(i);
    office.mine = i == 0;
    office.status = office.mine ? OfficeStatus::mine : statuses[i % 6];
    if (office.status != OfficeStatus::offline && office.status != OfficeStatus::away)
      office.occupant = person(1000 + i);
    if (office.status == OfficeStatus::talking) office.visitor = person(2000 + i);
    if (i % 4 == 0) office.knocker = person(3000 + i);
    if (office.status == OfficeStatus::away) office.where = QStringLiteral("In Room 2");
    offices.append(office);
  }
  QList<OfficeFloorEntity> floors;
  for (int f = 0; f < 3; ++f) {
    QList<OfficeDeskEntity> desks;
    for (int d = 0; d < 20; ++d)
      desks.append({d % 2 ? std::optional(person(d)) : std::nullopt, d % 5 == 0});
    floors.append({QStringLiteral("f%1").arg(f), QStringLiteral("Floor %1").arg(f + 1), desks});
  }
  OfficeLobbyEntity lobby;
  lobby.id = QStringLiteral("f0");
  lobby.officeId = QStringLiteral("hq");
  lobby.officeName = QStringLiteral("Head office");
  lobby.name = QStringLiteral("Floor 1");
  lobby.rooms = rooms;
  lobby.offices = offices;
  lobby.floors = floors;
  return lobby;
}

// Answers every load with the busy floor; nothing else is asked of it here.
class BusyFloorRepository : public OfficeRepository {
public:
  QCoro::Task<Either<OfficeLobbyEntity>> getLobby(std::optional<QString>,
                                                  std::optional<QString>) override {
    co_return busyFloor();
  }
  QCoro::Task<Either<OfficeRoomJoinEntity>> joinRoom(QString, bool) override {
    co_return left(OtherFailure(QStringLiteral("not in the benchmark")));
  }
  QCoro::Task<Either<OfficeKnockEntity>> knock(QString) override {
    co_return left(OtherFailure(QStringLiteral("not in the benchmark")));
  }
  QCoro::Task<Either<void>> cancelKnock(QString, QString) override {
    co_return left(OtherFailure(QStringLiteral("not in the benchmark")));
  }
  QCoro::Task<Either<OfficeLobbyEntity>> answerKnock(bool, std::optional<QString>,
                                                     QString) override {
    co_return busyFloor();
  }
  std::optional<OfficeKnockEventEntity> parseKnockEvent(const Json&) const override {
    return std::nullopt;
  }
  void reset() override {}
};

QQuickWindow* openPage(QQmlApplicationEngine& engine) {
  engine.loadData(
      "import QtQuick\nimport QtQuick.Window\nimport Tarvo.Office\n"
      "Window { width: 1440; height: 900; visible: true\n"
      "  OfficePage { anchors.fill: parent } }");
  if (engine.rootObjects().isEmpty()) return nullptr;
  return qobject_cast<QQuickWindow*>(engine.rootObjects().last());
}

void runFor(QGuiApplication&, int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::printf("platform %s, load average before: %s\n", qPrintable(app.platformName()),
              loadAverage().c_str());
  ServiceLocator locator;
  locator.registerLazy<OfficeRepository>([] { return std::make_shared<BusyFloorRepository>(); });
  initOfficeDomain(locator);
  OfficePageState::useLocator(&locator);
  const double rssStart = residentMegabytes();

  // Every decoration moving.
  ReducedMotion::instance().setReduced(false);
  {
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow* window = openPage(engine);
    if (!window) return 1;
    runFor(app, 2000);  // loaded and settled
    std::vector<double> intervals;
    QElapsedTimer since;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
      if (since.isValid()) intervals.push_back(double(since.nsecsElapsed()) / 1e6);
      since.start();
    });
    runFor(app, 15000);
    QObject::disconnect(window, nullptr, nullptr, nullptr);
    std::printf(
        "%d rooms and %d offices, every decoration moving, 15 s: %zu frames, frame time median "
        "%.1f ms, 99th percentile %.1f ms; resident memory %.0f MB (%.0f MB before the page)\n",
        kRooms, kOffices, intervals.size() + 1, percentileOf(intervals, 0.5),
        percentileOf(intervals, 0.99), residentMegabytes(), rssStart);
  }

  // Reduced motion: the loops never start, so an idle page should cost next to nothing.
  ReducedMotion::instance().setReduced(true);
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  if (!openPage(engine)) return 1;
  runFor(app, 2000);
  const double cpuBefore = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  runFor(app, 10000);
  const double share = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
  std::printf("reduced motion, idle for 10 s: %.1f %% of a core\n", share * 100.0);
  return 0;
}
