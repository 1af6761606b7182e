#pragma once
// Registers the office's use cases as lazy singletons over the registered OfficeRepository.
class ServiceLocator;
ServiceLocator& initOfficeDomain(ServiceLocator& locator);
