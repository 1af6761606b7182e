#pragma once
// The one TLS configuration of the process: the system's trusted authorities plus the deployment's
// own (`caCertificateFile`), made Qt's default before the first connection. Every client made
// afterwards starts from it (the service stacks, the realtime and voice WebSockets, the image
// loaders, media downloads), so a server is checked the ordinary way everywhere and a server none
// of those authorities vouch for is refused. Nothing in the program ignores certificate errors.
#include <qcoro/qcorotask.h>
#include <QList>
#include <QSslCertificate>

// Makes the system authorities plus `extra` the process's default TLS configuration. Calling it
// again replaces the earlier extra authorities rather than adding to them.
void installProcessTls(const QList<QSslCertificate>& extra);
// Counts the installations, so that a client keeping a copy of the default knows it is stale.
int processTlsGeneration();
// The same with the deployment settings' authorities, without holding the caller: with extra
// authorities the system's whole list is parsed (well over 100 ms with OpenSSL 3), so it is read
// on a worker thread and installed on the application's thread once read, or by
// `ensureProcessTls` if a connection comes first.
void startProcessTlsFromDeployment();
// Waits for an installation `startProcessTlsFromDeployment` began and makes it the default; at
// once when there is none. A client calls it before it starts a connection, so that none starts
// with the authorities half installed.
void ensureProcessTls();
// The same for a coroutine, waiting without holding the thread's event loop.
QCoro::Task<void> processTlsInstalled();
