// The office page over a floor of 30 shared rooms and 60 private offices in a 1440x900 window on
// a real X server, with every decoration moving (live rooms with their badge and equaliser, a
// speaker's glow, raised hands, framed cards orbiting, knock ripples). Four runs, each with the
// resident memory after it:
// - a bare window for 3 s: what the drawing stack alone holds (on Xvfb, Mesa's software renderer);
// - the page for 15 s as it is: the median and 99th percentile of the time between drawn frames;
// - the page for 15 s while the office lives: the controller reloads once a second, as it does a
//   second after a burst of presence news, each time with people moved between rooms and doors,
//   and every 5 s the member opens another floor: frame times again, and whether memory grows;
// - with reduced motion asked for, the share of a core the idle page takes over 10 s, and the
//   frames it draws (the meeting rooms' running times tick once a second).
// Not a test: the figures depend on the machine and its load, printed beside them.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <mutex>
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

// A floor where every kind of card and every decoration shows; `tick` moves people about as
// presence news would.
OfficeLobbyEntity busyFloor(int tick = 0, int floor = 0) {
  QList<OfficeRoomEntity> rooms;
  for (int i = 0; i < kRooms; ++i) {
    OfficeRoomEntity room;
    room.id = QStringLiteral("r%1").arg(i);
    room.name = QStringLiteral("Room %1").arg(i);
    room.kind = i % 3 == 0 ? OfficeRoomKind::reception
                           : (i % 3 == 1 ? OfficeRoomKind::stage : OfficeRoomKind::meeting);
    room.capacity = room.kind == OfficeRoomKind::stage ? 24 : 6;
    QList<OfficePersonEntity> present;
    for (int p = 0; p < 1 + (i + tick) % 5; ++p) present.append(person(i * 10 + p));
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
    office.status = office.mine ? OfficeStatus::mine : statuses[(i + tick) % 6];
    if (office.status != OfficeStatus::offline && office.status != OfficeStatus::away)
      office.occupant = person(1000 + i);
    if (office.status == OfficeStatus::talking) office.visitor = person(2000 + i);
    if ((i + tick) % 4 == 0) office.knocker = person(3000 + i);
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
  lobby.id = QStringLiteral("f%1").arg(floor);
  lobby.officeId = QStringLiteral("hq");
  lobby.officeName = QStringLiteral("Head office");
  lobby.name = QStringLiteral("Floor %1").arg(floor + 1);
  lobby.rooms = rooms;
  lobby.offices = offices;
  lobby.floors = floors;
  return lobby;
}

// Answers every load with the busy floor asked for (else the last one), as it stands at the
// current tick; nothing else is asked of it here.
class BusyFloorRepository : public OfficeRepository {
public:
  int tick = 0;
  int floor = 0;
  QCoro::Task<Either<OfficeLobbyEntity>> getLobby(std::optional<QString> floorId,
                                                  std::optional<QString>) override {
    if (floorId) floor = floorId->mid(1).toInt();
    co_return busyFloor(tick, floor);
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
    co_return busyFloor(tick, floor);
  }
  std::optional<OfficeKnockEventEntity> parseKnockEvent(const Json&) const override {
    return std::nullopt;
  }
  void reset() override {}
};

QQuickWindow* openWindow(QQmlApplicationEngine& engine, const QByteArray& content) {
  engine.loadData(
      "import QtQuick\nimport QtQuick.Window\nimport Tarvo.Office\n"
      "Window { width: 1440; height: 900; visible: true\n" +
      content + " }");
  if (engine.rootObjects().isEmpty()) return nullptr;
  return qobject_cast<QQuickWindow*>(engine.rootObjects().last());
}

QQuickWindow* openPage(QQmlApplicationEngine& engine) {
  return openWindow(engine, "OfficePage { anchors.fill: parent }");
}

// Runs the event loop for `ms`. Not the application's own loop: quitting that one closes every
// window.
void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The times between the frames a window shows, taken on its render thread.
class FrameTimes {
public:
  explicit FrameTimes(QQuickWindow* window) {
    connection_ = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
          std::lock_guard lock(mutex_);
          if (since_.isValid()) intervals_.push_back(double(since_.nsecsElapsed()) / 1e6);
          since_.start();
        },
        Qt::DirectConnection);
  }
  std::vector<double> stop() {
    QObject::disconnect(connection_);
    std::lock_guard lock(mutex_);
    return intervals_;
  }

private:
  QMetaObject::Connection connection_;
  std::mutex mutex_;
  QElapsedTimer since_;
  std::vector<double> intervals_;
};

void printFrames(const char* what, const std::vector<double>& intervals) {
  std::printf(
      "%s: %zu frames, frame time median %.1f ms, 99th percentile %.1f ms; resident "
      "memory %.0f MB; load %s\n",
      what, intervals.size(), percentileOf(intervals, 0.5), percentileOf(intervals, 0.99),
      residentMegabytes(), loadAverage().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  printMachineContext();
  std::printf("platform %s\n", qPrintable(app.platformName()));
  auto repository = std::make_shared<BusyFloorRepository>();
  ServiceLocator locator;
  locator.registerLazy<OfficeRepository>([repository] { return repository; });
  initOfficeDomain(locator);
  OfficePageState::useLocator(&locator);
  std::printf("resident memory before any window: %.0f MB\n", residentMegabytes());
  {
    QQmlApplicationEngine engine;
    if (!openWindow(engine, "Rectangle { anchors.fill: parent; color: \"white\" }")) return 1;
    runFor(3000);
    std::printf("a bare window drawn for 3 s: resident memory %.0f MB\n", residentMegabytes());
  }

  // Every decoration moving.
  ReducedMotion::instance().setReduced(false);
  {
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow* window = openPage(engine);
    if (!window) return 1;
    runFor(2000);  // loaded and settled
    std::printf("%d rooms and %d offices\n", kRooms, kOffices);
    {
      FrameTimes frames(window);
      runFor(15000);
      printFrames("every decoration moving, 15 s", frames.stop());
    }
    OfficeController* controller = OfficeController::found();
    if (!controller) return 1;
    const double rssBeforeLive = residentMegabytes();
    FrameTimes frames(window);
    QElapsedTimer live;
    live.start();
    for (int second = 1; second <= 15; ++second) {
      ++repository->tick;
      if (second % 5 == 0)
        controller->openFloor(QStringLiteral("f%1").arg(second / 5 % 3));
      else
        controller->reload();
      runFor(std::max(0, int(second * 1000 - live.elapsed())));
    }
    printFrames("presence news reloading the floor every second, another floor every 5 s, 15 s",
                frames.stop());
    std::printf("memory grown over those 15 loads: %.1f MB\n", residentMegabytes() - rssBeforeLive);
  }

  // Reduced motion: the loops never start, so an idle page should cost next to nothing.
  ReducedMotion::instance().setReduced(true);
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQuickWindow* window = openPage(engine);
  if (!window) return 1;
  runFor(2000);
  FrameTimes frames(window);
  const double cpuBefore = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  runFor(10000);
  const double share = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
  std::printf("reduced motion, idle for 10 s: %.1f %% of a core, %zu frames drawn; load %s\n",
              share * 100.0, frames.stop().size(), loadAverage().c_str());
  return 0;
}
