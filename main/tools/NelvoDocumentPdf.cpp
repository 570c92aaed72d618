// nelvo-document-pdf: renders a Markdown document into an A4 PDF with Qt's
// own text engine, so the documentation beside NelvoDesk is made at build
// time from the text kept in the repository.
//
//   nelvo-document-pdf SOURCE.md TARGET.pdf TITLE
//
// Exit status: 0 when the PDF was written, 1 when the source cannot be read
// or the PDF cannot be written, 2 on a wrong command line.

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableFormat>

#include <cstdio>

namespace {

const QColor kRule(0x90, 0x90, 0x90);
const QColor kHeader(0xe4, 0xe8, 0xee);
const QColor kCode(0xf2, 0xf2, 0xf2);

// Markdown gives tables without rules: each gets thin collapsed borders,
// some padding, the full width and a shaded header row. Sizes are screen
// pixels: the print scales the layout to the page.
void StyleTable(QTextTable& table) {
  QTextTableFormat format = table.format();
  format.setBorder(1);
  format.setBorderBrush(QBrush(kRule));
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorderCollapse(true);
  format.setCellPadding(3);
  format.setCellSpacing(0);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  format.setHeaderRowCount(1);
  format.setBottomMargin(6);
  table.setFormat(format);
  for (int column = 0; column < table.columns(); ++column) {
    QTextTableCell cell = table.cellAt(0, column);
    QTextCharFormat shade = cell.format();
    shade.setBackground(kHeader);
    cell.setFormat(shade);
  }
}

void StyleFrames(QTextFrame& frame) {
  for (QTextFrame* child : frame.childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      StyleTable(*table);
    }
    StyleFrames(*child);
  }
}

// Example programs stand out as shaded blocks, and a heading keeps some
// room above it.
void StyleBlocks(QTextDocument& doc) {
  QTextCursor cursor(&doc);
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (format.hasProperty(QTextFormat::BlockCodeFence)) {
      format.setBackground(kCode);
      format.setLeftMargin(12);
    } else if (format.headingLevel() > 0) {
      format.setTopMargin(format.headingLevel() <= 2 ? 14 : 8);
    } else {
      continue;
    }
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
  }
}

int Fail(const QString& text) {
  std::fprintf(stderr, "nelvo-document-pdf: %s\n", text.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: nelvo-document-pdf SOURCE.md TARGET.pdf TITLE\n");
    return 2;
  }
  // Fonts and the PDF writer need a GUI application, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString target = QString::fromLocal8Bit(argv[2]);

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    return Fail("cannot read " + source);
  }
  QTextDocument doc;
  QFont font("DejaVu Sans");
  font.setPointSizeF(9.5);
  doc.setDefaultFont(font);
  doc.setMarkdown(QString::fromUtf8(in.readAll()));

  // A failed run must not leave an old or half-written PDF looking current.
  QFile::remove(target);
  {
    QPdfWriter writer(target);
    writer.setTitle(QString::fromLocal8Bit(argv[3]));
    writer.setCreator("NELVO CNC");
    // The print adds its own 2 cm margin and the page numbers.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    StyleFrames(*doc.rootFrame());
    StyleBlocks(doc);
    doc.print(&writer);
  }
  if (QFileInfo(target).size() <= 0) {
    return Fail("cannot write " + target);
  }
  return 0;
}
