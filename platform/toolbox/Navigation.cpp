// Navigation Services stand-in over QFileDialog and QMessageBox (never the desktop's
// native dialogs: they cannot be driven the same way everywhere, nor under Xvfb).
#include "platform/toolbox/Navigation.h"

#include "platform/core/ImageLimits.h"
#include "platform/core/MacRoman.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/NavigationPreview_p.h"
#include "platform/toolbox/SessionEnding_p.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/toolbox/WindowLevels_p.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <filesystem>
#include <optional>
#include <set>
#include <span>

namespace fs = std::filesystem;

struct OpaqueNavDialogRef {
    lv::nav::DialogKind kind = lv::nav::DialogKind::GetFile;
    NavDialogOptionFlags flags = 0;
    WindowModality modality = kWindowModalityAppModal;
    WindowRef parent = nullptr;
    std::string title, saveName, clientName;
    std::vector<OSType> types;
    OSType fileType = 0;
    NavAskSaveChangesAction askAction = kNavSaveChangesOther;
    NavEventUPP eventProc = nullptr;
    NavObjectFilterUPP filterProc = nullptr;
    NavPreviewUPP previewProc = nullptr;
    void* client = nullptr;
    NavUserAction action = kNavUserActionNone;
    std::vector<std::string> chosen;  // open: the items; save: the full path
    bool replacing = false;
    std::vector<lv::nav::CustomControl> controls;
    SInt32 firstListItem = 0;  // the ID of the first item added from a 'DITL', 0 before one
    SInt32 nextListItem = 1;
    SInt16 customWidth = 0, customHeight = 0;
    std::string location;  // the folder the client asked to show first, empty for the last one used
};

namespace {

std::set<NavDialogRef> g_live;
std::deque<lv::nav::Answer> g_answers;
lv::nav::ShownDialog g_shown;
unsigned g_runs = 0;
std::string g_lastDirectory;

// The side of the square preview area beside an open dialog's file list.
constexpr SInt16 kPreviewSide = 180;

// The control definitions a 'CNTL' of the custom area may name.
constexpr SInt16 kCheckBoxControlProc = 1;
constexpr SInt16 kPopupControlProc = 1008;

std::string utf8(CFStringRef s) { return s ? lv::cfstring_utf8(s) : std::string(); }

bool live(NavDialogRef d) { return d && g_live.count(d); }

struct TypeFilter {
    OSType type;
    const char* filter;
};
constexpr TypeFilter kTypeFilters[] = {
    { FOUR_CHAR_CODE("ZQDX"), "Lettrovane document (*.zqdx)" },
    { FOUR_CHAR_CODE("ZQDC"), "Lettrovane contents file (*.zqx)" },
    { FOUR_CHAR_CODE("PNGf"), "PNG image (*.png)" },
    { FOUR_CHAR_CODE("JPEG"), "JPEG image (*.jpg *.jpeg)" },
    { FOUR_CHAR_CODE("TIFF"), "TIFF image (*.tif *.tiff)" },
    { FOUR_CHAR_CODE("GIFf"), "GIF image (*.gif)" },
    { FOUR_CHAR_CODE("BMPf"), "BMP image (*.bmp)" },
    { FOUR_CHAR_CODE("8BPS"), "Photoshop image (*.psd)" },
    { FOUR_CHAR_CODE("PICT"), "PICT picture (*.pict *.pct)" },
    { FOUR_CHAR_CODE("PDF "), "PDF document (*.pdf)" },
    { FOUR_CHAR_CODE("PDFf"), "PDF document (*.pdf)" },
    { FOUR_CHAR_CODE("EPSF"), "EPS file (*.eps)" },
    { FOUR_CHAR_CODE("ILLU"), "Illustrator file (*.ai)" },
    { FOUR_CHAR_CODE("SGI "), "SGI image (*.sgi *.rgb)" },
    { FOUR_CHAR_CODE("html"), "Web page (*.html *.htm)" },
    { FOUR_CHAR_CODE("SWF "), "Flash file (*.swf)" },
    { FOUR_CHAR_CODE("MooV"), "Movie (*.mov *.mp4)" },
};

// The folder itself, or the folder holding the outermost document package it lies in:
// the inside of a package is the document's own, never a place to show.
std::string outside_packages(const std::string& folder)
{
    fs::path shown(folder);
    for (fs::path p = shown; !p.empty() && p != p.root_path(); p = p.parent_path())
        if (lv::nav::is_package_path(p.string()))
            shown = p.parent_path();
    return shown.string();
}

std::string start_directory(NavDialogRef d)
{
    std::error_code ec;
    for (const std::string& folder : { d->location, g_lastDirectory })
        if (!folder.empty() && fs::is_directory(folder, ec))
            return outside_packages(folder);
    const char* home = std::getenv("HOME");
    return home ? home : "/";
}

// The next dialog starts where this one's choice was made: the folder that holds the
// file saved, or the first item opened.
void remember_folder(NavDialogRef d)
{
    if (d->chosen.empty() || (d->action != kNavUserActionSaveAs && d->action != kNavUserActionOpen
            && d->action != kNavUserActionChoose))
        return;
    const std::string folder = fs::path(d->chosen.front()).parent_path().string();
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec))
        g_lastDirectory = outside_packages(folder);
}

// The first extension of a filter ("PNG image (*.png)" gives "png").
std::string first_extension(const std::string& filter)
{
    auto star = filter.find("*.");
    if (star == std::string::npos)
        return {};
    auto end = filter.find_first_of(" )", star);
    return filter.substr(star + 2, end - star - 2);
}

// Offers each item of the folder shown to the dialog's object filter.
class ObjectFilterModel : public QSortFilterProxyModel {
public:
    explicit ObjectFilterModel(NavDialogRef d) : m_dialog(d) { }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model || !m_dialog->filterProc)
            return true;
        QModelIndex index = model->index(row, 0, parent);
        std::string path = model->filePath(index).toStdString();
        // Only the items of the folder shown are judged; the folders above it stay.
        if (path.empty() || fs::path(path).parent_path() != fs::path(m_shownDirectory))
            return true;
        NavFileOrFolderInfo info;
        info.isFolder = model->isDir(index) && !lv::nav::is_package_path(path);
        AEDescList item = lv::make_file_list({ path });
        bool accept = m_dialog->filterProc(&item, &info, m_dialog->client, kNavFilteringBrowserList);
        AEDisposeDesc(&item);
        return accept;
    }

public:
    void set_shown_directory(const std::string& dir) { m_shownDirectory = dir; }

private:
    NavDialogRef m_dialog;
    std::string m_shownDirectory;
};

// The kinds of document that are folders on the disk.
struct PackageKind {
    const char* extension;
    const char* name;
};
constexpr PackageKind kPackageKinds[] = {
    { ".zqdx", "Lettrovane document" },
    { ".rtfd", "RTFD document" },  // the text editor's rich text with attachments
};

// The kind of a path whose name has a package extension (the item may be anything).
const PackageKind* package_kind_of_name(const std::string& path)
{
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const PackageKind& kind : kPackageKinds)
        if (ext == kind.extension)
            return &kind;
    return nullptr;
}

// What the dialogs' lists show of an item: a package has a document's icon and kind,
// not a folder's. The toolkit may ask from its file-information thread: nothing here
// touches anything but the item's name and the information it was given.
class PackageIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir() && package_kind_of_name(info.fileName().toStdString()))
            return QFileIconProvider::icon(QAbstractFileIconProvider::File);
        return QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            if (const PackageKind* kind = package_kind_of_name(info.fileName().toStdString()))
                return QString::fromUtf8(kind->name);
        return QFileIconProvider::type(info);
    }
};

// The dialog's file model asks the provider from a thread of its own until the dialog
// is gone: as the dialog's first base, the provider is made before it and goes after it.
struct PackageIcons {
    PackageIconProvider icons;
};

// A file dialog in which a document package is one item, as it is on the desktop: named
// in the name field and confirmed, or double-clicked, it is chosen, where the toolkit's
// dialog would go into it as into any folder. Saving onto an existing package asks first,
// as saving onto a file does.
class PackageFileDialog : private PackageIcons, public QFileDialog {
public:
    PackageFileDialog(QWidget* parent, const QString& title, bool packages) : QFileDialog(parent, title), m_packages(packages) { }

    std::string chosen_package() const { return m_package; }
    void choose_package(const std::string& path)
    {
        m_package = path;
        done(QDialog::Accepted);
    }

    // Called once the dialog is set up (its widgets are made by then).
    void treat_packages_as_documents()
    {
        if (!m_packages)
            return;
        setIconProvider(&icons);
        if (acceptMode() != QFileDialog::AcceptSave)
            return;
        // The toolkit renames the default button "Open" whenever the name names a folder,
        // on each change of the name, of the list's selection or of its current item, and
        // on entering a folder; each time, after it, a package is given its "Save" back.
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            connect(name, &QLineEdit::textChanged, this, [this] { keep_save_label(); });
        for (auto* view : findChildren<QAbstractItemView*>())
            if (view->selectionModel())
                connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { keep_save_label(); });
        connect(this, &QFileDialog::currentChanged, this, [this] { keep_save_label(); });
        connect(this, &QFileDialog::directoryEntered, this, [this] { keep_save_label(); });
        keep_save_label();
    }

    // A package gone into from a save dialog (double-clicked, or its path typed): the
    // dialog comes back out with the package's name in the name field, and saving over
    // it is asked as when that name is confirmed.
    void save_over_package(const std::string& path)
    {
        const fs::path package(path);
        setDirectory(QString::fromStdString(package.parent_path().string()));
        selectFile(QString::fromStdString(package.filename().string()));
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    }

    // The item the name field names, when there is one on the disk.
    std::string named_item() const
    {
        const QStringList files = selectedFiles();
        std::error_code ec;
        if (files.size() != 1 || !fs::exists(files.front().toStdString(), ec))
            return {};
        return files.front().toStdString();
    }

    QPushButton* accept_button() const
    {
        auto* box = findChild<QDialogButtonBox*>();
        return box ? box->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open) : nullptr;
    }

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (m_packages && files.size() == 1 && lv::nav::is_package_path(files.front().toStdString())) {
            if (acceptMode() == QFileDialog::AcceptSave) {
                const QString name = QFileInfo(files.front()).fileName();
                if (QMessageBox::warning(this, windowTitle(),
                        QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                    != QMessageBox::Yes)
                    return;
            }
            choose_package(files.front().toStdString());
            return;
        }
        QFileDialog::accept();
    }

private:
    void keep_save_label()
    {
        QPushButton* button = accept_button();
        if (button && lv::nav::is_package_path(named_item())) {
            button->setText(QFileDialog::tr("&Save"));
            button->setEnabled(true);
        }
    }

    bool m_packages;
    std::string m_package;
};

bool can_show()
{
    return lv::host_available() && QGuiApplication::platformName() != QLatin1String("offscreen");
}

QWidget* parent_widget(NavDialogRef d)
{
    if (d->modality == kWindowModalityWindowModal && d->parent && IsValidWindowPtr(d->parent))
        return static_cast<QWidget*>(d->parent->host);
    return nullptr;
}

lv::nav::CustomControl* find_control(NavDialogRef d, OSType signature, SInt32 id)
{
    for (lv::nav::CustomControl& c : d->controls)
        if (c.signature == signature && c.id == id)
            return &c;
    return nullptr;
}

// Sets a control as a click would: a chosen radio button turns the rest of its group off,
// and a popup keeps to its items.
void set_control_value(NavDialogRef d, lv::nav::CustomControl& control, SInt32 value)
{
    using Kind = lv::nav::CustomControl::Kind;
    if (control.kind == Kind::Popup) {
        if (value >= 1 && value <= SInt32(control.items.size()))
            control.value = value;
        return;
    }
    control.value = value ? 1 : 0;
    if (control.kind == Kind::RadioButton && value)
        for (lv::nav::CustomControl& other : d->controls)
            if (&other != &control && other.kind == Kind::RadioButton && other.group == control.group)
                other.value = 0;
}

// Applies a test's answer to the dialog's record.
void take_answer(NavDialogRef d, const lv::nav::Answer& answer)
{
    d->action = answer.action;
    d->chosen = answer.paths;
    if (d->kind == lv::nav::DialogKind::PutFile && !d->chosen.empty())
        d->replacing = fs::exists(d->chosen.front());
    for (const lv::nav::ControlValue& v : answer.controls)
        if (lv::nav::CustomControl* c = find_control(d, v.signature, v.id))
            set_control_value(d, *c, v.value);
}

// The custom area under the file dialog's own controls; `read` copies what the user set
// back into the dialog's record.
std::function<void()> add_custom_area(NavDialogRef d, QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (d->controls.empty() || !grid)
        return [] { };
    using Kind = lv::nav::CustomControl::Kind;
    auto* box = new QGroupBox(QStringLiteral("Options"), &dialog);
    auto* column = new QVBoxLayout(box);
    std::map<OSType, QButtonGroup*> groups;
    std::vector<std::function<void()>> readers;
    for (lv::nav::CustomControl& c : d->controls) {
        const QString title = QString::fromStdString(c.title);
        lv::nav::CustomControl* control = &c;
        if (c.kind == Kind::Popup) {
            auto* row = new QHBoxLayout;
            auto* combo = new QComboBox(box);
            for (const std::string& item : c.items)
                combo->addItem(QString::fromStdString(item));
            combo->setCurrentIndex(int(c.value) - 1);
            row->addWidget(new QLabel(title, box));
            row->addWidget(combo, 1);
            column->addLayout(row);
            readers.push_back([control, combo] { control->value = combo->currentIndex() + 1; });
        } else if (c.kind == Kind::Text) {
            if (!title.isEmpty())
                column->addWidget(new QLabel(title, box));
        } else if (c.kind == Kind::CheckBox) {
            auto* check = new QCheckBox(title, box);
            check->setChecked(c.value != 0);
            column->addWidget(check);
            readers.push_back([control, check] { control->value = check->isChecked() ? 1 : 0; });
        } else {
            auto* radio = new QRadioButton(title, box);
            QButtonGroup*& group = groups[c.group];
            if (!group)
                group = new QButtonGroup(box);
            group->addButton(radio);
            radio->setChecked(c.value != 0);
            column->addWidget(radio);
            readers.push_back([control, radio] { control->value = radio->isChecked() ? 1 : 0; });
        }
    }
    // The area the dialog asked for, but never less than its controls need: a minimum set
    // by hand overrides the layout's own, and a short one cut the popup in half.
    const QSize needed = box->minimumSizeHint();
    box->setMinimumSize(std::max<int>(d->customWidth, needed.width()), std::max<int>(d->customHeight, needed.height()));
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    return [readers] {
        for (const auto& read : readers)
            read();
    };
}

// ---- Previews ----------------------------------------------------------------------------

QLabel* add_preview_area(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return nullptr;
    auto* box = new QGroupBox(QStringLiteral("Preview"), &dialog);
    auto* column = new QVBoxLayout(box);
    auto* label = new QLabel(box);
    label->setFixedSize(kPreviewSide, kPreviewSide);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addStretch();
    // Beside the file list, which is the grid's second row.
    grid->addWidget(box, 1, grid->columnCount(), 1, 1);
    return label;
}

// What the client's preview procedure draws; a null image when it draws nothing.
QImage procedure_preview(NavDialogRef d, const std::string& path)
{
    NavCBRec rec;
    rec.context = d;
    rec.window = d->parent;
    ++g_shown.previewCalls;
    g_shown.previewedFile = path;
    std::vector<UInt32> pixels;
    if (!lv::nav::draw_preview_with_procedure(d->previewProc, rec, d->client, path, kPreviewSide, pixels))
        return {};
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), kPreviewSide, kPreviewSide, kPreviewSide * 4,
        QImage::Format_RGB32)
        .copy();
}

// The picture the desktop shows for a file: a document package's thumbnail, or the file
// itself when it is an image, decoded no larger than the area.
QImage own_preview(const std::string& path)
{
    std::string picture = path;
    if (lv::nav::is_package_path(path))
        picture = (fs::path(path) / "QuickLook" / "Thumbnail.png").string();
    else if (fs::is_directory(path))
        return {};
    QImageReader reader(QString::fromStdString(picture));
    if (!reader.canRead())
        return {};
    // A file claiming more than any reader accepts is not decoded for a preview either:
    // some decoders read the whole picture before they scale it.
    const QSize size = reader.size();
    if (size.isValid() && !lv::image_size_allowed(std::size_t(size.width()), std::size_t(size.height())))
        return {};
    if (size.isValid() && (size.width() > kPreviewSide || size.height() > kPreviewSide))
        reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
    return reader.read();
}

// Shows the preview of the dialog's current file (none for an empty path), and keeps
// what the area shows for tests.
void show_preview(NavDialogRef d, QLabel* label, const QString& file)
{
    const std::string path = file.toStdString();
    QImage image;
    if (!path.empty() && d->previewProc)
        image = procedure_preview(d, path);
    if (image.isNull() && !path.empty())
        image = own_preview(path);
    label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    g_shown.previewWidth = SInt16(shown.width());
    g_shown.previewHeight = SInt16(shown.height());
    g_shown.previewPixels.clear();
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        g_shown.previewPixels.insert(g_shown.previewPixels.end(), row, row + shown.width());
    }
}

void run_file_dialog(NavDialogRef d, const lv::nav::Answer* answer)
{
    const bool put = d->kind == lv::nav::DialogKind::PutFile;
    PackageFileDialog dialog(parent_widget(d), QString::fromStdString(d->title), (d->flags & kNavSupportPackages) != 0);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(put ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(put ? QFileDialog::AnyFile
                           : (d->flags & kNavAllowMultipleFiles) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (d->modality == kWindowModalityWindowModal && parent_widget(d))
        dialog.setWindowModality(Qt::WindowModal);
    lv::host_keep_above_all(&dialog);
    QStringList filters;
    for (const std::string& f : g_shown.nameFilters)
        filters << QString::fromStdString(f);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (put && !g_shown.nameFilters.empty())
        dialog.setDefaultSuffix(QString::fromStdString(first_extension(g_shown.nameFilters.front())));
    dialog.setDirectory(QString::fromStdString(g_shown.directory));
    ObjectFilterModel* proxy = nullptr;
    if (!put && d->filterProc) {
        proxy = new ObjectFilterModel(d);
        proxy->set_shown_directory(g_shown.directory);
        dialog.setProxyModel(proxy);
    }
    if (put)
        dialog.selectFile(QString::fromStdString(d->saveName));
    const std::function<void()> read_custom_area = add_custom_area(d, dialog);
    if (!put && (d->flags & kNavAllowPreviews)) {
        if (QLabel* preview = add_preview_area(dialog)) {
            g_shown.previewArea = true;
            QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                [d, preview](const QString& file) { show_preview(d, preview, file); });
        }
    }

    dialog.treat_packages_as_documents();

    // A package the user went into is the choice: to open, or to save over.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&](const QString& dir) {
        std::string path = dir.toStdString();
        if ((d->flags & kNavSupportPackages) && lv::nav::is_package_path(path)) {
            if (put)
                dialog.save_over_package(path);
            else
                dialog.choose_package(path);
            return;
        }
        if (proxy) {
            proxy->set_shown_directory(path);
            proxy->invalidate();
        }
    });
    if (answer) {
        QTimer::singleShot(0, &dialog, [&] {
            g_shown.shownOnScreen = dialog.isVisible();
            // The file a click in the list would make current.
            if (!answer->current.empty())
                Q_EMIT dialog.currentChanged(QString::fromStdString(answer->current));
            if (!answer->typed.empty())
                if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QString::fromStdString(answer->typed));
            static_cast<QDialog&>(dialog).done(answer->action == kNavUserActionCancel ? QDialog::Rejected : QDialog::Accepted);
        });
    } else {
        g_shown.shownOnScreen = true;
        lv::end_with_session(dialog, [&dialog] { static_cast<QDialog&>(dialog).done(QDialog::Rejected); });
    }
    const int result = dialog.exec();
    if (QPushButton* button = dialog.accept_button())
        g_shown.acceptLabel = button->text().remove(QLatin1Char('&')).toStdString();
    if (const std::string named = dialog.named_item(); !named.empty() && dialog.iconProvider())
        g_shown.namedItemKind = dialog.iconProvider()->type(QFileInfo(QString::fromStdString(named))).toStdString();
    if (answer) {
        take_answer(d, *answer);
        return;
    }
    if (result != QDialog::Accepted) {
        d->action = kNavUserActionCancel;
        return;
    }
    d->action = put ? kNavUserActionSaveAs : kNavUserActionOpen;
    read_custom_area();
    if (const std::string package = dialog.chosen_package(); !package.empty()) {
        // Saving onto an existing package replaces it; opening one chooses it.
        d->chosen = { package };
        d->replacing = put;
    } else {
        for (const QString& f : dialog.selectedFiles())
            d->chosen.push_back(f.toStdString());
        if (put && !d->chosen.empty())
            d->replacing = fs::exists(d->chosen.front());
    }
}

void run_question(NavDialogRef d, const lv::nav::Answer* answer)
{
    const bool discard = d->kind == lv::nav::DialogKind::AskDiscardChanges;
    QMessageBox box(parent_widget(d));
    box.setWindowTitle(QString::fromStdString(d->clientName.empty() ? "Lettrovane" : d->clientName));
    box.setIcon(QMessageBox::Warning);
    box.setText(QString::fromStdString(g_shown.message));
    box.setInformativeText(discard ? QStringLiteral("The changes made since the document was last saved will be lost.")
                                   : QStringLiteral("Your changes will be lost if you don't save them."));
    QPushButton* save = nullptr;
    QPushButton* dontSave = nullptr;
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    if (discard) {
        save = box.addButton(QStringLiteral("Discard Changes"), QMessageBox::DestructiveRole);
    } else {
        dontSave = box.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
        save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    }
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    if (d->modality == kWindowModalityWindowModal && parent_widget(d))
        box.setWindowModality(Qt::WindowModal);
    lv::host_keep_above_all(&box);
    if (answer) {
        QTimer::singleShot(0, &box, [&] {
            g_shown.shownOnScreen = box.isVisible();
            box.done(0);
        });
    } else {
        g_shown.shownOnScreen = true;
        lv::end_with_session(box, [cancel] { cancel->click(); });
    }
    box.exec();
    if (answer) {
        take_answer(d, *answer);
        return;
    }
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == save)
        d->action = discard ? kNavUserActionDiscardChanges : kNavUserActionSaveChanges;
    else if (clicked && clicked == dontSave)
        d->action = kNavUserActionDontSaveChanges;
    else
        d->action = kNavUserActionCancel;
}

NavDialogRef make_dialog(lv::nav::DialogKind kind, const NavDialogCreationOptions* options, NavEventUPP proc,
    void* client)
{
    auto* d = new OpaqueNavDialogRef;
    d->kind = kind;
    d->eventProc = proc;
    d->client = client;
    if (options) {
        d->flags = options->optionFlags;
        d->modality = options->modality;
        d->parent = options->parentWindow;
        d->title = utf8(options->windowTitle);
        d->saveName = utf8(options->saveFileName);
        d->clientName = utf8(options->clientName);
    }
    g_live.insert(d);
    return d;
}

void callback(NavDialogRef d, NavEventCallbackMessage message, NavCBRec* out = nullptr)
{
    if (!live(d) || !d->eventProc)
        return;
    NavCBRec rec;
    rec.context = d;
    rec.window = d->parent;
    rec.userAction = d->action;
    if (out)
        rec.customRect = out->customRect;
    d->eventProc(message, &rec, d->client);
    if (out)
        *out = rec;
}

// The client's answer to the offer of an empty custom area: the size it set.
void negotiate_custom_area(NavDialogRef d)
{
    NavCBRec rec;
    callback(d, kNavCBCustomize, &rec);
    if (!live(d))
        return;
    const SInt32 width = SInt32(rec.customRect.right) - rec.customRect.left;
    const SInt32 height = SInt32(rec.customRect.bottom) - rec.customRect.top;
    d->customWidth = SInt16(std::clamp<SInt32>(width, 0, 1200));
    d->customHeight = SInt16(std::clamp<SInt32>(height, 0, 800));
}

std::string menu_item_text(const lv::MenuItemSource& item) { return lv::mac_roman_to_utf8(item.text); }

// One 'DITL' item as a control of the custom area.
lv::nav::CustomControl control_from_item(const lv::DialogItemSource& item)
{
    using Kind = lv::nav::CustomControl::Kind;
    lv::nav::CustomControl c;
    c.kind = Kind::Text;
    const SInt16 type = SInt16(item.type & 0x7F);
    const std::string text = lv::mac_roman_to_utf8(item.data);
    if (type == kCheckBoxDialogItem || type == kRadioButtonDialogItem) {
        c.kind = type == kCheckBoxDialogItem ? Kind::CheckBox : Kind::RadioButton;
        c.title = text;
    } else if (type == kStaticTextDialogItem) {
        c.title = text;
    } else if (type == kResourceControlDialogItem && item.data.size() >= 2) {
        const ResID id = ResID(SInt16((UInt8(item.data[0]) << 8) | UInt8(item.data[1])));
        Handle h = GetResource(FOUR_CHAR_CODE("CNTL"), id);
        lv::ControlSource source {};
        if (h && *h
            && lv::parse_control(std::span<const UInt8>(reinterpret_cast<const UInt8*>(*h),
                                     std::size_t(GetHandleSize(h))),
                source)) {
            c.title = lv::mac_roman_to_utf8(source.title);
            if (source.proc == kPopupControlProc) {
                c.kind = Kind::Popup;
                Handle m = GetResource(FOUR_CHAR_CODE("MENU"), source.minimum);
                lv::MenuSource menu {};
                if (m && *m
                    && lv::parse_menu(std::span<const UInt8>(reinterpret_cast<const UInt8*>(*m),
                                          std::size_t(GetHandleSize(m))),
                        menu))
                    for (const lv::MenuItemSource& entry : menu.items)
                        c.items.push_back(menu_item_text(entry));
                c.value = source.value;
            } else if (source.proc == kCheckBoxControlProc) {
                c.kind = Kind::CheckBox;
                c.value = source.value ? 1 : 0;
            }
        }
    }
    return c;
}

// Adds the items of a 'DITL' handle to the custom area; the radio buttons of one list
// form one group.
OSStatus add_item_list(NavDialogRef d, Handle list)
{
    if (!list || !*list)
        return paramErr;
    std::vector<lv::DialogItemSource> items;
    if (!lv::parse_item_list(std::span<const UInt8>(reinterpret_cast<const UInt8*>(*list),
                                 std::size_t(GetHandleSize(list))),
            items))
        return paramErr;
    if (!d->firstListItem)
        d->firstListItem = d->nextListItem;
    const OSType group = OSType(d->nextListItem);
    std::vector<lv::nav::CustomControl> controls;
    for (const lv::DialogItemSource& item : items) {
        lv::nav::CustomControl c = control_from_item(item);
        c.signature = 0;
        c.id = d->nextListItem++;
        c.group = group;
        controls.push_back(std::move(c));
    }
    return lv::nav::add_custom_controls(d, std::move(controls));
}

std::string document_name(NavDialogRef d)
{
    if (!d->saveName.empty())
        return d->saveName;
    if (d->parent && IsValidWindowPtr(d->parent)) {
        Str255 title {};
        GetWTitle(d->parent, title);
        if (title[0])
            return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
    }
    return "Untitled";
}

}

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* out)
{
    if (!out)
        return paramErr;
    *out = NavDialogCreationOptions {};
    out->optionFlags = kNavAllowPreviews;
    return noErr;
}

OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* options, NavTypeListHandle typeList,
    NavEventUPP eventProc, NavPreviewUPP previewProc, NavObjectFilterUPP filterProc, void* client, NavDialogRef* out)
{
    if (!out)
        return paramErr;
    NavDialogRef d = make_dialog(lv::nav::DialogKind::GetFile, options, eventProc, client);
    d->filterProc = filterProc;
    d->previewProc = previewProc;
    if (typeList && *typeList) {
        const NavTypeList* list = *typeList;
        for (short i = 0; i < list->osTypeCount; ++i)
            d->types.push_back(list->osType[i]);
    }
    *out = d;
    return noErr;
}

OSStatus NavCreatePutFileDialog(const NavDialogCreationOptions* options, OSType fileType, OSType,
    NavEventUPP eventProc, void* client, NavDialogRef* out)
{
    if (!out)
        return paramErr;
    NavDialogRef d = make_dialog(lv::nav::DialogKind::PutFile, options, eventProc, client);
    d->fileType = fileType;
    d->types = { fileType };
    if (d->title.empty())
        d->title = "Save";
    *out = d;
    return noErr;
}

OSStatus NavCreateAskSaveChangesDialog(const NavDialogCreationOptions* options, NavAskSaveChangesAction action,
    NavEventUPP eventProc, void* client, NavDialogRef* out)
{
    if (!out)
        return paramErr;
    NavDialogRef d = make_dialog(lv::nav::DialogKind::AskSaveChanges, options, eventProc, client);
    d->askAction = action;
    *out = d;
    return noErr;
}

OSStatus NavCreateAskDiscardChangesDialog(const NavDialogCreationOptions* options, NavEventUPP eventProc,
    void* client, NavDialogRef* out)
{
    if (!out)
        return paramErr;
    *out = make_dialog(lv::nav::DialogKind::AskDiscardChanges, options, eventProc, client);
    return noErr;
}

OSStatus NavDialogRun(NavDialogRef d)
{
    if (!live(d))
        return paramErr;
    ++g_runs;
    d->action = kNavUserActionNone;
    d->chosen.clear();
    d->replacing = false;

    g_shown = lv::nav::ShownDialog {};
    g_shown.kind = d->kind;
    g_shown.title = d->title;
    g_shown.saveName = d->saveName;
    for (OSType t : d->types)
        if (std::string f = lv::nav::name_filter_for_type(t); !f.empty())
            g_shown.nameFilters.push_back(f);
    if (d->kind == lv::nav::DialogKind::AskSaveChanges) {
        const char* when = d->askAction == kNavSaveChangesQuittingApplication ? "before quitting"
                                                                               : "before closing";
        g_shown.message = "Do you want to save the changes you made in the document \u201C" + document_name(d)
            + "\u201D " + when + "?";
    } else if (d->kind == lv::nav::DialogKind::AskDiscardChanges) {
        g_shown.message = "Do you want to discard the changes you made in the document \u201C" + document_name(d)
            + "\u201D and go back to the saved version?";
    }

    const bool question = d->kind == lv::nav::DialogKind::AskSaveChanges
        || d->kind == lv::nav::DialogKind::AskDiscardChanges;
    if (!question) {
        negotiate_custom_area(d);
        if (!live(d))
            return noErr;
        g_shown.customWidth = d->customWidth;
        g_shown.customHeight = d->customHeight;
    }
    callback(d, kNavCBStart);
    if (!live(d))
        return noErr;
    g_shown.customControls = d->controls;
    g_shown.directory = start_directory(d);

    std::optional<lv::nav::Answer> answer;
    if (!g_answers.empty()) {
        answer = g_answers.front();
        g_answers.pop_front();
    }
    if (lv::host_available() && (answer || (can_show() && !lv::input::scripted()))) {
        if (question)
            run_question(d, answer ? &*answer : nullptr);
        else
            run_file_dialog(d, answer ? &*answer : nullptr);
    } else if (answer) {
        take_answer(d, *answer);
    } else {
        // Nobody can answer: a display-less run, or a test that gave no answer.
        d->action = kNavUserActionCancel;
    }

    remember_folder(d);
    if (d->action == kNavUserActionSaveAs || d->action == kNavUserActionOpen || d->action == kNavUserActionChoose)
        callback(d, kNavCBAccept);
    callback(d, kNavCBUserAction);
    // The callback may dispose of the dialog at its termination: nothing of it is read after.
    callback(d, kNavCBTerminate);
    if (live(d) && d->parent && d->modality == kWindowModalityWindowModal)
        QuitAppModalLoopForWindow(d->parent);
    return noErr;
}

void NavDialogDispose(NavDialogRef d)
{
    if (g_live.erase(d))
        delete d;
}

NavUserAction NavDialogGetUserAction(NavDialogRef d) { return live(d) ? d->action : kNavUserActionNone; }

WindowRef NavDialogGetWindow(NavDialogRef) { return nullptr; }

OSStatus NavDialogGetReply(NavDialogRef d, NavReplyRecord* out)
{
    if (!live(d) || !out)
        return paramErr;
    *out = NavReplyRecord {};
    const bool chose = d->action == kNavUserActionOpen || d->action == kNavUserActionSaveAs
        || d->action == kNavUserActionChoose;
    if (!chose || d->chosen.empty())
        return noErr;
    out->validRecord = true;
    if (d->kind == lv::nav::DialogKind::PutFile) {
        fs::path full(d->chosen.front());
        out->selection = lv::make_file_list({ full.parent_path().string() });
        out->saveFileName = lv::cfstring_create_utf8(full.filename().string());
        out->replacing = d->replacing;
    } else {
        out->selection = lv::make_file_list(d->chosen);
    }
    return noErr;
}

OSStatus NavDisposeReply(NavReplyRecord* reply)
{
    if (!reply)
        return paramErr;
    AEDisposeDesc(&reply->selection);
    if (reply->saveFileName)
        CFRelease(reply->saveFileName);
    *reply = NavReplyRecord {};
    return noErr;
}

OSStatus NavCompleteSave(NavReplyRecord* reply, NavTranslationOptions)
{
    return reply ? noErr : paramErr;
}

OSStatus lv::nav::add_custom_controls(NavDialogRef d, std::vector<CustomControl> controls)
{
    if (!live(d))
        return paramErr;
    for (CustomControl& c : controls) {
        if (c.kind == CustomControl::Kind::Popup && (c.value < 1 || c.value > SInt32(c.items.size())))
            c.value = 1;
        d->controls.push_back(std::move(c));
    }
    return noErr;
}

bool lv::nav::custom_control_value(NavDialogRef d, OSType signature, SInt32 id, SInt32* value)
{
    const CustomControl* c = live(d) ? find_control(d, signature, id) : nullptr;
    if (!c)
        return false;
    if (value)
        *value = c->value;
    return true;
}

bool lv::nav::set_custom_control_value(NavDialogRef d, OSType signature, SInt32 id, SInt32 value)
{
    CustomControl* c = live(d) ? find_control(d, signature, id) : nullptr;
    if (!c)
        return false;
    set_control_value(d, *c, value);
    return true;
}

OSStatus NavCustomControl(NavDialogRef d, NavCustomControlMessage selector, void* parms)
{
    if (!live(d))
        return paramErr;
    switch (selector) {
    case kNavCtlAddControlList:
        return parms ? add_item_list(d, *static_cast<Handle*>(parms)) : OSStatus(paramErr);
    case kNavCtlSetLocation: {
        FSRef folder {};
        if (!parms
            || AEGetNthPtr(static_cast<AEDesc*>(parms), 1, typeFSRef, nullptr, nullptr, &folder, sizeof folder, nullptr)
                != noErr)
            return paramErr;
        const std::string path = lv::path_from_ref(folder);
        std::error_code ec;
        if (path.empty() || !fs::is_directory(path, ec))
            return fnfErr;
        d->location = path;
        return noErr;
    }
    case kNavCtlGetLocation:
        if (!parms)
            return paramErr;
        *static_cast<AEDesc*>(parms) = lv::make_file_list({ start_directory(d) });
        return noErr;
    case kNavCtlGetFirstControlID:
        if (!parms || !d->firstListItem)
            return paramErr;
        *static_cast<UInt16*>(parms) = UInt16(d->firstListItem);
        return noErr;
    default:
        return paramErr;
    }
}

void lv::nav::answer_next(Answer answer) { g_answers.push_back(std::move(answer)); }

std::size_t lv::nav::pending_answers() { return g_answers.size(); }

const lv::nav::ShownDialog& lv::nav::last_shown_dialog() { return g_shown; }

unsigned lv::nav::dialogs_run() { return g_runs; }

std::string lv::nav::name_filter_for_type(OSType type)
{
    for (const auto& f : kTypeFilters)
        if (f.type == type)
            return f.filter;
    return {};
}

bool lv::nav::is_package_path(const std::string& path)
{
    std::error_code ec;
    return package_kind_of_name(path) && fs::is_directory(path, ec);
}

void lv::nav::reset_navigation()
{
    for (NavDialogRef d : g_live)
        delete d;
    g_live.clear();
    g_answers.clear();
    g_shown = ShownDialog {};
    g_runs = 0;
    g_lastDirectory.clear();
}
