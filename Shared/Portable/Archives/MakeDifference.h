// Computes a difference that turns old data into new data: both streams pass
// through windows of fixed size, so memory does not grow with the data, and
// blocks of at least 32 bytes that the new data shares with the old (in the
// old data's order) become copies; everything else is sent as new data.
#pragma once

class DataReader;
class DataReceiver;
class DifferenceReceiver;
class FileLocation;

// Start, the commands, End on the receiver.
void MakeDifference(DataReader& newData, DataReader& oldData, DifferenceReceiver& receiver);
// The difference of two files written as a difference stream into the output.
void MakeDifferenceFile(const FileLocation& newFile, const FileLocation& oldFile, DataReceiver& output);
