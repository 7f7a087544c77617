#include "app/TfrmAccLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/LinkError.h"
#include "engine/Link.h"

namespace tarvolaqb {
namespace {

QWidget* NamedPage(const char* name, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TfrmAccLink::TfrmAccLink(Link& link, QWidget* parent) : QWidget(parent), link_(link) {
    setObjectName(QStringLiteral("TfrmAccLink"));
    setWindowTitle(QStringLiteral("Tarvola - Reckon Accounting Link"));
    setMinimumSize(708, 500);
    resize(700, 466);

    pcMaster_ = new QTabWidget(this);
    pcMaster_->setObjectName(QStringLiteral("pcMaster"));
    tsProcess_ = BuildProcessPage();
    tsMapping_ = NamedPage("tsMapping", pcMaster_);
    tsSetup_ = NamedPage("tsSetup", pcMaster_);
    tsDebug_ = NamedPage("tsDebug", pcMaster_);
    pcMaster_->addTab(tsProcess_, QStringLiteral("Process"));
    pcMaster_->addTab(tsMapping_, QStringLiteral("Mapping"));
    pcMaster_->addTab(tsSetup_, QStringLiteral("Configuration Settings"));
    pcMaster_->addTab(tsDebug_, QStringLiteral("Debug"));
    pcMaster_->setTabVisible(pcMaster_->indexOf(tsDebug_), link_.FullDebug());

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pcMaster_, 1);
    layout->addWidget(BuildButtonPanel());
    connect(pcMaster_, &QTabWidget::currentChanged, this, &TfrmAccLink::pcMasterChange);
    pcMasterChange(pcMaster_->currentIndex());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QWidget* TfrmAccLink::BuildProcessPage() {
    auto* page = NamedPage("tsProcess", pcMaster_);
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Last Run"), page));
    lblCount_ = new QLabel(QStringLiteral("There are [] files waiting to be processed"), page);
    lblCount_->setObjectName(QStringLiteral("lblCount"));
    strip->addWidget(lblCount_, 1);
    edtProgress_ = new QProgressBar(page);
    edtProgress_->setObjectName(QStringLiteral("edtProgress"));
    strip->addWidget(edtProgress_);

    DBViewProgress_ = new QTableView(page);
    DBViewProgress_->setObjectName(QStringLiteral("DBViewProgress"));
    DBViewProgress_->setModel(&progress_);
    DBViewProgress_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBViewProgress_->verticalHeader()->hide();
    for (int column = 0; column < kProgressColumnCount; ++column)
        DBViewProgress_->setColumnWidth(column, ProgressGridModel::InitialWidth(column));
    DBViewProgress_->setColumnHidden(static_cast<int>(ProgressColumn::Progress), true);
    DBViewProgress_->setColumnHidden(static_cast<int>(ProgressColumn::LastError), true);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(strip);
    layout->addWidget(DBViewProgress_, 1);
    return page;
}

QWidget* TfrmAccLink::BuildButtonPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlButtons"));
    panel->setFixedWidth(88);
    auto* layout = new QVBoxLayout(panel);
    btnClose_ = NamedButton("btnClose", QStringLiteral("Close"), panel);
    btnProcess_ = NamedButton("btnProcess", QStringLiteral("Process"), panel);
    btnProcess_->setEnabled(false);
    pnlDBButtons_ = new QWidget(panel);
    pnlDBButtons_->setObjectName(QStringLiteral("pnlDBButtons"));
    pnlDBButtons_->hide();
    layout->addWidget(btnClose_);
    layout->addWidget(btnProcess_);
    layout->addWidget(pnlDBButtons_);
    layout->addStretch(1);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmAccLink::btnCloseClick);
    connect(btnProcess_, &QPushButton::clicked, this, &TfrmAccLink::btnProcessClick);
    return panel;
}

void TfrmAccLink::pcMasterChange(int index) {
    btnProcess_->setVisible(pcMaster_->widget(index) == tsProcess_);
}

void TfrmAccLink::RepaintProgress() { DBViewProgress_->viewport()->repaint(); }

void TfrmAccLink::SetProgressBar(int maximum, int position) {
    edtProgress_->setMaximum(maximum);
    edtProgress_->setValue(position);
    edtProgress_->repaint();
}

void TfrmAccLink::ShowPendingCount(const QString& labelText, bool processEnabled) {
    lblCount_->setText(labelText);
    btnProcess_->setEnabled(processEnabled);
}

void TfrmAccLink::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmAccLink::FormShow() {
    try {
        if (!link_.FormShow()) pcMaster_->setCurrentWidget(tsSetup_);
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        if (!text.isEmpty()) QMessageBox::critical(this, QApplication::applicationName(), text);
    }
}

void TfrmAccLink::btnProcessClick() {
    btnProcess_->setEnabled(false);
    try {
        link_.ProcessBatches();
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        if (!text.isEmpty()) QMessageBox::critical(this, QApplication::applicationName(), text);
    }
    // A close asked for while the run worked takes effect now that it has ended.
    if (closeDeferred_) close();
}

void TfrmAccLink::closeEvent(QCloseEvent* event) {
    if (link_.RunInProgress()) {
        closeDeferred_ = true;
        event->ignore();
        return;
    }
    link_.FormClose();
    event->accept();
}

}  // namespace tarvolaqb
