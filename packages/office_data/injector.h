#pragma once
// Registers the office client ("office_dio"), OfficeApiService and OfficeRepository.
class ServiceLocator;
ServiceLocator& initOfficeData(ServiceLocator& locator);
