#pragma once
// The mail data registrations: the clients "mail_core_dio" and "mail_jmap_dio" (a new one per
// request), then one MailCoreSource, one JmapClient and one MailRepository.
#include "common/domain_resources/injector.h"

ServiceLocator& initMailData(ServiceLocator& locator);
