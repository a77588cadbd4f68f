#pragma once
// Tags of the symbol-file format, shared by its reader and writer.
//
// SymFile = 0F7X sfModName Name {Object}   (the first byte is written by OPM)
// Object  = form Value Name | sfType Struct | sfAlias Struct Name
//         | (sfVar | sfReadOnlyVar) Struct Name
//         | (sfProc | sfInterruptProc) Signature Name
//         | sfCodeProc Signature Int {byte} Name
// Struct  = -ref | sfStruct ModRef Name [sfSysFlag Int] Body
// ModRef  = 0 | -k | sfModName Name
// Body    = sfPointer Struct | sfArray Struct Int | sfOpenArray Struct
//         | sfRecord Struct Int Int Int {Field} {TProc} sfEnd | sfProcType Signature
// Field   = (sfField | sfReadOnlyField) Struct Name Int | sfHiddenPtr Int | sfHiddenProc Int
// TProc   = sfTProc Signature Name Int | sfHiddenTProc Int
// Signature = Struct {(sfValPar | sfVarPar) Struct Int Name} sfEnd
// Every Int, tags included, is a compact integer; Name is its characters and 0X.
namespace OPT {

enum : int {
  sfModName = 16,
  sfEnd = 18,
  sfType = 19,
  sfAlias = 20,
  sfVar = 21,
  sfReadOnlyVar = 22,
  sfValPar = 23,
  sfVarPar = 24,
  sfField = 25,
  sfReadOnlyField = 26,
  sfHiddenPtr = 27,
  sfHiddenProc = 28,
  sfTProc = 29,
  sfHiddenTProc = 30,
  sfProc = 31,
  sfInterruptProc = 32,
  sfCodeProc = 33,
  sfStruct = 34,
  sfSysFlag = 35,
  sfPointer = 36,
  sfArray = 37,
  sfOpenArray = 38,
  sfRecord = 39,
  sfProcType = 40,
};

constexpr int LastRef = 254;  // highest reference number a file may use

}  // namespace OPT
