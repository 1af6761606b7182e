#pragma once
#include <QStringList>

// Keys whose value is a text.
const QStringList& translationKeys();
// Keys read through the plural operation; their value is an object of forms.
const QStringList& pluralTranslationKeys();
