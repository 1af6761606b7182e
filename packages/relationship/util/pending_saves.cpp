/*
 * Stops at the first controller that holds the pending ids; an empty list of controllers gives
 * false.
 */
#include "relationship/util/pending_saves.h"

#include "ui_kit/controllers/base/base_getx_controller.h"

#include <algorithm>

namespace networking {

bool saveOnItsWay(std::initializer_list<const BaseGetXController*> runners,
                  const QStringList& pendingIds) {
  return std::any_of(runners.begin(), runners.end(),
                     [&pendingIds](const BaseGetXController* runner) {
                       // A null runner counts as holding nothing.
                       return runner && runner->containPendingKeys(pendingIds);
                     });
}

}  // namespace networking
