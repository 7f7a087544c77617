#pragma once

#include <QWidget>
#include <memory>

#include "settings/ui/LookupData.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace tarvolaqb {
class ListQuery;
class LookupModel;

// The Debug page: the last request and response, the rows of the last list
// query, and the field definition checks.
class DebugPage : public QWidget {
    Q_OBJECT
public:
    explicit DebugPage(QWidget* parent = nullptr);
    ~DebugPage() override;

    // The list queries; none until the gateway exists.
    void SetLists(ListQuery* lists) { lists_ = lists; }
    // Runs a step and shows what it raised.
    std::function<void(const std::function<void()>&)> guarded;

    void ShowRequest(const QString& xml);
    void ShowResponse(const QString& xml);
    // "No transformation file exists for this request", for 5 seconds.
    void ShowNoTransformationFile();
    // The grid shows the result dataset only while the page is active.
    void BindGrid(bool bound);

    void btnViewTableClick();
    void cxButton4Click();

private:
    QWidget* BuildBottom();

    ListQuery* lists_ = nullptr;
    QPlainTextEdit* RawXML_;
    QPlainTextEdit* ResponseXML_;
    QTableView* QBGrid_;
    QPlainTextEdit* memVerify_;
    QComboBox* cbxTableName_ = nullptr;
    QCheckBox* chbxSaveVerify_ = nullptr;
    QLabel* lblNoTransFile_ = nullptr;
    QLabel* lblVerify_ = nullptr;
    QLabel* lblMismatch_ = nullptr;
    QTimer* NoTransTimer_;
    LookupData rows_;
    std::unique_ptr<LookupModel> model_;
};

}  // namespace tarvolaqb
