#pragma once
// The one TLS configuration of the process: the system's trusted authorities plus the deployment's
// own (`caCertificateFile`), made Qt's default before the first connection. Every client made
// afterwards starts from it (the service stacks, the realtime and voice WebSockets, the image
// loaders, media downloads), so a server is checked the ordinary way everywhere and a server none
// of those authorities vouch for is refused. Nothing in the program ignores certificate errors.
#include <QList>
#include <QSslCertificate>

// Makes the system authorities plus `extra` the process's default TLS configuration. Calling it
// again replaces the earlier extra authorities rather than adding to them.
void installProcessTls(const QList<QSslCertificate>& extra);
// Counts the installations, so that a client keeping a copy of the default knows it is stale.
int processTlsGeneration();
// The same with the deployment settings' authorities.
void installProcessTlsFromDeployment();
