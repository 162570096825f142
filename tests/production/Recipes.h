#pragma once

// A recipe stored through the recipe's own save, as the production tests
// start from one: a code, its yield per batch and its material lines, each
// in its unit with the price of one unit and the unit's factor.

#include "production/Recipe.h"

#include <QDate>
#include <QString>

#include <vector>

struct RecipeMaterialLine {
    QString kodeBrg, satuan;
    double jml = 0;
    double harga = 0;
    double konv = 1;
};

inline app::DocumentSaveResult::Outcome storeRecipe(db::Connection &connection, const QString &code, double yield,
                                                    const std::vector<RecipeMaterialLine> &materials,
                                                    const QString &finished = QStringLiteral("ROTI"))
{
    production::RecipeHeader h;
    h.KodeMaster = code;
    h.KodeProduk = finished;
    h.TglBuat = QDate(2025, 3, 1);
    h.Jml = yield;
    std::vector<production::RecipeLine> lines;
    for (const RecipeMaterialLine &m : materials) {
        production::RecipeLine l;
        l.KodeBrg = m.kodeBrg;
        l.Satuan = m.satuan;
        l.Jml = m.jml;
        l.Harga = db::Currency::fromDouble(m.harga);
        l.Konv = m.konv;
        lines.push_back(l);
    }
    return production::saveRecipe(connection, h, lines, [](const QString &) { return true; }).outcome;
}
