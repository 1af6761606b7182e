#!/usr/bin/python3
"""Writes a copy of an OpenType font with some of its single-substitution features always on.

Qt 6.4 cannot switch a font's features on, so the mail screens' letters (Inter with its open
digits and single-storey a) are frozen into a font of their own at build time: every character
the features would substitute is mapped straight to its alternate glyph, also where another
feature (tabular figures, say) reaches the glyph first. The copy is renamed, so it stands beside
the original instead of replacing it.

Usage: freeze_features.py SOURCE TARGET FAMILY FEATURE...
"""
import sys

from fontTools.ttLib import TTFont


def single_substitutions(lookup):
    """The glyph-to-glyph maps of a lookup, through extension lookups; none for other kinds."""
    for table in lookup.SubTable:
        kind = lookup.LookupType
        if kind == 7:
            kind, table = table.ExtensionLookupType, table.ExtSubTable
        if kind == 1:
            yield table.mapping


def freeze(source, target, family, features):
    font = TTFont(source)
    gsub = font["GSUB"].table
    frozen = {
        index
        for record in gsub.FeatureList.FeatureRecord
        if record.FeatureTag in features
        for index in record.Feature.LookupListIndex
    }
    if not frozen:
        sys.exit(f"{source} has none of the features {', '.join(sorted(features))}")
    alternate = {}
    for index in sorted(frozen):
        for mapping in single_substitutions(gsub.LookupList.Lookup[index]):
            alternate.update(mapping)

    def final(glyph):
        seen = set()
        while glyph in alternate and glyph not in seen:
            seen.add(glyph)
            glyph = alternate[glyph]
        return glyph

    for table in font["cmap"].tables:
        table.cmap = {code: final(glyph) for code, glyph in table.cmap.items()}
    # Other features that end on a glyph the frozen ones would replace end on its alternate.
    for index, lookup in enumerate(gsub.LookupList.Lookup):
        if index in frozen:
            continue
        for mapping in single_substitutions(lookup):
            for glyph, result in mapping.items():
                mapping[glyph] = final(result)

    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = f"{family} {style}"
        elif record.nameID in (3, 6):
            record.string = postscript
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FamilyName = family
        top.FullName = f"{family} {style}"
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    freeze(sys.argv[1], sys.argv[2], sys.argv[3], set(sys.argv[4:]))
