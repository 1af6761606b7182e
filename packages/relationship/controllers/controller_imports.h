#pragma once
// The seven controllers every relationship screen reads, put once by the mini-app's binding and
// kept for the rest of the process. Read them only after the mini-app's init has finished.
namespace networking {

class AppCurrentUserController;
class GroupController;
class ContactsController;
class SearchContactsController;
class RemindersController;
class NomenclatureNetworkingController;
class CrmController;

AppCurrentUserController& appUserController();
GroupController& groupController();
ContactsController& contactsController();
SearchContactsController& searchContactsController();
RemindersController& remindersController();
NomenclatureNetworkingController& nomenclatureController();
CrmController& crmController();

}  // namespace networking
