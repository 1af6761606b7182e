#pragma once
// A PNG picture of one colour, as a picture service would send one.
#include <QByteArray>
#include <QColor>
#include <QSize>

QByteArray solidPng(QSize size, const QColor& color);
