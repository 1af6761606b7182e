#pragma once
#include "domain/entities/summary_entity.h"
#include "shared/view/view_models/current_user_model.h"
#include "shared/view/view_models/summary_statistics_view_item.h"
#include "super_domain/entities/current_user_entity.h"

// The signed-in member as a view model; a photo without identifier becomes 0, one without file the
// empty address.
CurrentUserModel toCurrentUserModel(const CurrentUserEntity& entity);

// The five home-page counts of the relationship statistics.
SummaryStatisticsViewItem entityToItem(const SummaryEntity& entity);
