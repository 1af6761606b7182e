// Our Centrifugo test server against the protocol's own JavaScript client (npm "centrifuge" on
// Debian's nodejs): connect, subscribe, a publication, a forced close, recovery of what was
// published meanwhile. Run by the ctest entry "centrifuge_js_peer", which installs the client
// first and names its folder in TARVO_CENTRIFUGE_PEER_DIR; disabled in the ordinary run.
#include "support/centrifugo_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>

namespace {

class PeerOutput {
public:
  explicit PeerOutput(QProcess& process) : process_(process) {}
  // Spins until a line starting with `prefix` has been printed; gives that line.
  QString waitFor(CentrifugoTestServer& server, const QString& prefix, int timeoutMs = 10000) {
    QString found;
    server.waitFor(
        [&] {
          while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
          for (const QString& line : lines_)
            if (line.startsWith(prefix)) {
              found = line;
              return true;
            }
          return process_.state() == QProcess::NotRunning && !process_.canReadLine();
        },
        timeoutMs);
    if (found.isEmpty())
      ADD_FAILURE() << "no line " << prefix.toStdString() << "; peer said:\n"
                    << lines_.join('\n').toStdString()
                    << QString::fromUtf8(process_.readAllStandardError()).toStdString();
    return found;
  }
  int count(const QString& prefix) const {
    return int(std::count_if(lines_.begin(), lines_.end(),
                             [&](const QString& l) { return l.startsWith(prefix); }));
  }

private:
  QProcess& process_;
  QStringList lines_;
};

TEST(DISABLED_CentrifugeJsPeer, ConnectsSubscribesReceivesAndRecoversAfterAForcedClose) {
  const QString dir = qEnvironmentVariable("TARVO_CENTRIFUGE_PEER_DIR");
  ASSERT_FALSE(dir.isEmpty()) << "run through the ctest entry centrifuge_js_peer";
  CentrifugoTestServer server;
  server.setPingInterval(1);
  server.setConnectHandler([](const QString& token) {
    return CentrifugoTestServer::ConnectDecision{token == "peer-token", "peer"};
  });

  QProcess node;
  node.setWorkingDirectory(dir);
  node.start("node", {QDir(dir).filePath("peer.mjs"), server.url().toString()});
  ASSERT_TRUE(node.waitForStarted(10000));
  PeerOutput out(node);

  EXPECT_EQ(out.waitFor(server, "SUBSCRIBED"), "SUBSCRIBED wasRecovering=false recovered=false");
  EXPECT_TRUE(out.waitFor(server, "CONNECTED client-").startsWith("CONNECTED client-1"));
  server.publish("chat:peer", Json{{"n", 1}});
  EXPECT_EQ(out.waitFor(server, "PUBLICATION {\"n\":1}"), "PUBLICATION {\"n\":1} offset=1");
  // Pings are answered with pongs.
  EXPECT_TRUE(server.waitFor([&] { return server.pongCount(0) >= 1; }, 3000));

  // A close that asks for a reconnect; what is published meanwhile is recovered.
  server.closeConnection(0, 3001, "forced");
  server.publish("chat:peer", Json{{"n", 2}});
  EXPECT_EQ(out.waitFor(server, "CONNECTING 3001"), "CONNECTING 3001 forced");
  ASSERT_TRUE(server.waitForConnections(2, 10000));
  EXPECT_EQ(out.waitFor(server, "SUBSCRIBED wasRecovering=true"),
            "SUBSCRIBED wasRecovering=true recovered=true");
  EXPECT_EQ(out.waitFor(server, "PUBLICATION {\"n\":2}"), "PUBLICATION {\"n\":2} offset=2");
  const auto resubscribe = server.commands("subscribe", 1);
  ASSERT_EQ(resubscribe.size(), 1);
  EXPECT_EQ(resubscribe[0]["subscribe"]["recover"], true);
  EXPECT_EQ(resubscribe[0]["subscribe"]["offset"], 1);

  server.publish("chat:peer", Json{{"n", 3}});
  EXPECT_FALSE(out.waitFor(server, "DONE").isEmpty());
  ASSERT_TRUE(node.waitForFinished(5000));
  EXPECT_EQ(node.exitCode(), 0);
  EXPECT_EQ(out.count("PUBLICATION"), 3);
  EXPECT_EQ(out.count("ERROR"), 0);
}

}  // namespace
