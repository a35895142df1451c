#include "Shared/Portable/Archives/CompressFile.h"

#include "Shared/Portable/Archives/CompressedFileReader.h"
#include "Shared/Portable/Archives/CompressedFileWriter.h"
#include "Shared/Portable/Files/FileDataSink.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Files/FileReadingPath.h"

void CompressFile(const FileLocation& source, const FileLocation& target) {
  WindowsPlatform::FileWritingPath output;
  output.CreateAlways(target);
  CompressedFileWriter writer;
  writer.Open(output);
  SendFileToReceiver(source, writer);
  output.Close();
}

void DecompressFile(const FileLocation& source, const FileLocation& target) {
  WindowsPlatform::FileWritingPath output;
  output.CreateAlways(target);
  WindowsPlatform::FileReadingPath input(source);
  CompressedFileReader reader(input);
  FileDataSink sink;
  sink.SetTarget(output, 0);
  DataReader::CopyTo(reader, sink);
  input.Close();
  output.Close();
}
