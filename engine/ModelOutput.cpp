#include "ModelOutput.h"

#include "ModelLink.h"

ModelOutput::ModelOutput(std::shared_ptr<ModelLink> link)
    : link_(std::move(link))
{
}

void ModelOutput::printed(const QByteArray& lines)
{
    QStringList text = QString::fromUtf8(lines).split(QLatin1Char('\n'));
    text.removeLast(); // after the last line feed
    link_->postLines(text);
}

void ModelOutput::lines(const QStringList& lines)
{
    link_->postLines(lines);
}

void ModelOutput::line(const QString& line)
{
    link_->postLine(line);
}
