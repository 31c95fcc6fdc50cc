/*
 * Shows a device's identity as captioned values in a form, with a read-only table of its variants
 * below. showDevice refills both from one TIODD; setTexts re-captions them when the language
 * changes. The constructor ends by showing no device, so a new page starts empty with its variant
 * title and table hidden.
 */
#include "gui/iolink/DeviceIdentityPage.h"

#include "gui/common/LangWindow.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "iodd/TIODD.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrion::gui {
namespace {

// Three read-only columns with `rows` empty rows. showDevice rebuilds this table at the size of
// each device's variant list.
RuleTable variant_table(int rows) {
    return RuleTable(
        {{.attribute = "ProductID", .kind = ColumnKind::ReadOnly, .caption_text = 1236},
         {.attribute = "Name", .kind = ColumnKind::ReadOnly, .caption_text = 1237},
         {.attribute = "Description", .kind = ColumnKind::ReadOnly, .caption_text = 1238}},
        rows);
}

} // namespace

// Each entry pairs a caption text number with a label object name. showDevice must pass its values
// in this same order.
DeviceIdentityPage::DeviceIdentityPage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state), fields_({{1228, "L_Vendor_ID"},
                                               {1229, "L_Vendor_Name"},
                                               {1230, "L_Device_ID"},
                                               {1231, "L_Vendor_Text"},
                                               {1232, "L_Vendor_URL"},
                                               {1233, "L_Device_Name"},
                                               {1234, "L_Device_Family"}}) {
    setObjectName("TS_Device_Identity");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    fields_.addTo(this, form);
    layout->addLayout(form);
    variantsTitle_ = new QLabel(this);
    variantsTitle_->setObjectName("L_Device_Variants");
    layout->addWidget(variantsTitle_);
    // The model starts with no rows; showDevice replaces its table each time.
    variantsModel_ = new RuleTableModel(variant_table(0), state_.Lang_Text, this);
    variants_ = new RuleTableView(state_, this);
    variants_->setObjectName("SG_Device_Variants");
    variants_->setRuleModel(variantsModel_);
    variants_->setRowPicking();
    variants_->verticalHeader()->hide();
    layout->addWidget(variants_, 1);
    // A null device gives empty values and no variants, which hides the title and table.
    showDevice(nullptr);
}

void DeviceIdentityPage::setTexts() {
    fields_.setTexts(state_);
    // The variant title is captioned here, not in fields_, because it sits outside the form.
    variantsTitle_->setText(T(state_, 1235));
    variantsModel_->textsChanged();
}

void DeviceIdentityPage::showDevice(const TIODD* device) {
    // For a null device every value becomes an empty QString, so no device text is read.
    const auto text = [device](const std::string& id) {
        return device ? qText(device->Shown_Text(false, id)) : QString();
    };
    const TDeviceIdentity empty;
    // A default-built identity stands in for a null device so the same code fills the page in both
    // cases.
    const TDeviceIdentity& id = device ? device->ProfileBody.DeviceIdentity : empty;
    // The order is vendor ID, vendor name, device ID, vendor text, vendor URL, device name, device
    // family, matching the order fields_ was built with.
    fields_.setValues({text(id.FVendorId), text(id.FVendorName), text(id.FDeviceId),
                       text(id.FVendorText), text(id.FVendorUrl), text(id.FDeviceName),
                       text(id.FDeviceFamily)});
    const auto& list = id.DeviceVariant_List;
    // The table is swapped inside tableReset, so attached views see one reset rather than
    // row-by-row changes.
    variantsModel_->tableReset([&] {
        RuleTable& t = variantsModel_->table();
        t = variant_table(static_cast<int>(list.size()));
        for (std::size_t k = 0; k < list.size(); ++k)
            t.set_row(static_cast<int>(k),
                      {list[k].FProductId, device->Shown_Text(false, list[k].FName),
                       device->Shown_Text(false, list[k].FDescription)});
    });
    // A device with no variants shows neither the title nor the empty table.
    variantsTitle_->setVisible(!list.empty());
    variants_->setVisible(!list.empty());
}

} // namespace kestrion::gui
