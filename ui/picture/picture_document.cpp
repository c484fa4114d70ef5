/*
 * Owns the carrier and its change record and turns each update into a signal. Load emits
 * pictureReplaced, ForgetChanges and RevertChanges emit a settled pictureUpdated, and Refresh
 * passes its flag on.
 */
#include "ui/picture/picture_document.h"

#include <utility>

namespace zarventa {

PictureDocument::PictureDocument(CarrierImage carrier, QObject* parent)
    : QObject(parent), carrier_(std::move(carrier)) {}

void PictureDocument::Load(CarrierImage carrier) {
    carrier_ = std::move(carrier);
    changes_.Reset();
    emit pictureReplaced();
}

void PictureDocument::ForgetChanges() {
    changes_.Reset();
    emit pictureUpdated(true);
}

void PictureDocument::RevertChanges() {
    changes_.Revert(carrier_);
    emit pictureUpdated(true);
}

void PictureDocument::Refresh(bool settled) {
    emit pictureUpdated(settled);
}

}  // namespace zarventa
