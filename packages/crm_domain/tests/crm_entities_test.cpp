/*
 * Checks the CRM entities on their own, as plain values with no repository behind them. Each test
 * builds an entity by hand and compares what its methods return with literals: default choice,
 * text form, equality and hash, label and description fallbacks, and yes/no questions derived from
 * a status or type. Equality gets the closest look, because a bindable property relies on it to
 * decide whether observers are told of a new value.
 */
#include "crm_domain/usecases/crm_usecases.h"

#include <gtest/gtest.h>
#include <QProperty>
#include <cmath>

#include "support/async.h"
#include "support/printers.h"

namespace {

// Sets just the two fields that the choice of a default depends on; the rest keep their initial
// values.
CrmPipelineEntity pipeline(qint64 id, bool isDefault) {
  CrmPipelineEntity p;
  p.id = id;
  p.isDefault = isDefault;
  return p;
}

}  // namespace

TEST(CrmLifecycleEntities, TheDefaultPipelineIsTheFirstMarkedElseTheFirstElseNone) {
  CrmLifecycleDomainEntity domain;
  domain.pipelines = {pipeline(1, false), pipeline(2, true), pipeline(3, true)};
  // Pipelines 2 and 3 are both marked, so this pins list order as the tie-break.
  EXPECT_EQ(domain.defaultPipeline()->id, 2);
  domain.pipelines = {pipeline(4, false), pipeline(5, false)};
  EXPECT_EQ(domain.defaultPipeline()->id, 4);
  domain.pipelines = {};
  EXPECT_EQ(domain.defaultPipeline(), std::nullopt);
}

TEST(CrmLifecycleEntities, AStagePrintsItsKindByNameAndItsRealsWithAPoint) {
  const CrmStageEntity won{7, "Won", "WON", std::nullopt, CrmStageKind::won, 100, 4, false};
  // Both reals are given as whole numbers, 100 and 4, so the ".0" in the expected text has to come
  // from the printing itself.
  EXPECT_EQ(won.toString(),
            "CrmStageEntity(id: 7, name: Won, code: WON, color: null, kind: CrmStageKind.won, "
            "probability: 100.0, order: 4.0, isDefault: false)");
  // Negative zero equals zero.
  const double negativeZero = -0.0;
  // Guards the test's own input: had the constant lost its sign, the next comparison would be 0.0
  // against 0.0 and would prove nothing.
  ASSERT_TRUE(std::signbit(negativeZero));
  EXPECT_EQ(won.copyWith(&CrmStageEntity::order, 0.0),
            won.copyWith(&CrmStageEntity::order, negativeZero));
  EXPECT_NE(won, won.copyWith(&CrmStageEntity::kind, CrmStageKind::lost));
  struct Case {
    std::optional<QString> text;
    CrmStageKind kind;
  };
  // The match is exact and case-sensitive: "WON" gives won, while "won", "Lost" and an absent text
  // all end as open.
  for (const auto& c :
       {Case{"WON", CrmStageKind::won}, Case{"won", CrmStageKind::open},
        Case{"LOST", CrmStageKind::lost}, Case{"CONVERTED", CrmStageKind::converted},
        Case{std::nullopt, CrmStageKind::open}, Case{"Lost", CrmStageKind::open}})
    EXPECT_EQ(crmStageKindFromExactText(c.text), c.kind) << c.text.value_or("none").toStdString();
}

// Screens hold entities in Qt's bindable properties, which notify only on a value that differs
// by the entity's own equality: a new copy of the same stage stays silent.
TEST(CrmLifecycleEntities, AnObservableStageGivenAnEqualValueStaysSilent) {
  const CrmStageEntity won{7, "Won", "WON", std::nullopt, CrmStageKind::won, 50, 4, false};
  QProperty<CrmStageEntity> stage(won);
  int notified = 0;
  // The returned notifier holds the registration, so it must stay in scope; dropping it would end
  // the notifications and leave the count at 0.
  const auto watch = stage.addNotifier([&notified] { ++notified; });
  stage = won.copyWith(&CrmStageEntity::probability, 50.0);
  EXPECT_EQ(notified, 0);
  // A stage at zero given one at negative zero stays silent too.
  stage = won.copyWith(&CrmStageEntity::order, 0.0);
  // Order went from 4 to 0, a real difference, which gives the first notification. The step to
  // negative zero below must leave the count at 1.
  EXPECT_EQ(notified, 1);
  const double negativeZero = -0.0;
  ASSERT_TRUE(std::signbit(negativeZero));
  stage = won.copyWith(&CrmStageEntity::order, negativeZero);
  EXPECT_EQ(notified, 1);
  stage = won;
  // Going back to the original stage changes the order to 4 and notifies, so the count is cleared
  // only after that assignment.
  notified = 0;
  stage = won.copyWith(&CrmStageEntity::probability, 50.5);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(stage.value().probability, 50.5);
}

TEST(CrmCustomFieldEntities, LabelsFallBackToEnglishThenTheCodeOrTheFieldId) {
  CrmCustomFieldEntity field;
  field.code = "budget";
  EXPECT_EQ(field.labelIn("ru"), "budget");
  field.labels = {{"ro", "Buget"}, {"it", "Bilancio"}};
  // With neither "ru" nor "en" present, the first label as written is used, although "it" sorts
  // before "ro". The code "budget" served above only because there were no labels.
  EXPECT_EQ(field.labelIn("ru"), "Buget");
  field.labels = {{"en", "Budget"}, {"ro", "Buget"}};
  EXPECT_EQ(field.labelIn("ru"), "Budget");
  EXPECT_EQ(field.labelIn("ro"), "Buget");
  CrmCustomFieldDisplay display;
  display.fieldId = 12;
  EXPECT_EQ(display.labelIn("en"), "#12");
  EXPECT_EQ((CrmCustomFieldValue{3, {Json{{"code", "a"}}}}.toJson()),
            (Json{{"field_id", 3}, {"values", Json::array({Json{{"code", "a"}}})}}));
}

TEST(CrmActivityEntities, DescriptionsFallBackToTheDefaultAndCompareWithoutOrder) {
  CrmActivityEntity a;
  a.description = "Called";
  a.descriptions = {{"en", "Called"}, {"ro", "Sunat"}};
  EXPECT_EQ(a.describedIn("ro"), "Sunat");
  EXPECT_EQ(a.describedIn("it"), "Called");
  CrmActivityEntity b = a;
  // The same pairs in the opposite order must leave both equality and hash unchanged, since equal
  // values with different hashes would break lookups in hashed containers.
  b.descriptions = {{"ro", "Sunat"}, {"en", "Called"}};
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
}

TEST(CrmInboxEntities, AttachmentKindsComeFromTheTypeOrTheContentType) {
  struct Case {
    QString type;
    std::optional<QString> contentType;
    bool image, video, audio;
  };
  // "voice" counts as audio by type alone, an empty type is decided by "image/png", and a PDF file
  // is none of the three.
  for (const auto& c :
       {Case{"voice", std::nullopt, false, false, true}, Case{"", "image/png", true, false, false},
        Case{"video", std::nullopt, false, true, false},
        Case{"file", "application/pdf", false, false, false}}) {
    CrmMessageAttachmentEntity a;
    a.type = c.type;
    a.contentType = c.contentType;
    EXPECT_EQ(a.isImage(), c.image) << c.type.toStdString();
    EXPECT_EQ(a.isVideo(), c.video) << c.type.toStdString();
    EXPECT_EQ(a.isAudio(), c.audio) << c.type.toStdString();
  }
  CrmMessageEntity m;
  EXPECT_FALSE(m.hasFailed());
  m.status = "failed";
  EXPECT_TRUE(m.hasFailed());
  EXPECT_EQ(CrmMessagesPageEntity{}.toString(), "CrmMessagesPageEntity(next: null, messages: [])");
  CrmConversationEntity c;
  EXPECT_TRUE(c.isOpen());
  c.state = "done";
  EXPECT_FALSE(c.isOpen());
}

TEST(CrmMeetingEntities, ParticipantsPrintTheirUserAndOnlyCanceledIsCancelled) {
  const CrmMeetingParticipantEntity p{{"12", "Reception", ""}, ""};
  EXPECT_EQ(p.toString(),
            "CrmMeetingParticipantEntity(user: CrmMeetingUserEntity(id: 12, name: Reception, "
            "email: ), response: )");
  CrmMeetingEntity m;
  m.status = "canceled";
  EXPECT_TRUE(m.isCanceled());
  // The spelling with a double "l" is not recognised, so the status is compared as exact text.
  m.status = "cancelled";
  EXPECT_FALSE(m.isCanceled());
}
