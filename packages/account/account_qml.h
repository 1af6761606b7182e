#pragma once
// Makes the account screens' controllers reachable from QML, module "Tarvo.Account": the page
// controllers as creatable types and the root controllers as singletons (CurrentUser, MainEntry,
// AppLanguage). Once per process.
void registerAccountQml();
