Const LineSlots = 10
'The stored lines taken off the card (their numbers joined by ","), deleted by the next Update.
Dim Removed
Sub ShowRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 If rs.EOF Or rs.BOF Then Exit Sub
 Removed = ""
 Changed = False
 v.Fields("fldOrderNo").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldOrderDate").Refresh "", 0, 0, "", vmRefreshValues
 v.Fields("fldCustomer").Refresh "", 0, 0, "", vmRefreshValues
 v.Query "SELECT l.LineID, l.ProductID, p.ProductName, l.Quantity, l.UnitPrice, " & _
  "l.Quantity * l.UnitPrice AS Amount FROM OrderLines l JOIN Products p ON p.ProductID = l.ProductID " & _
  "WHERE l.OrderID = {fldOrderNo} ORDER BY l.LineID", 1, 2
 ShowLines "fldLineProduct"
 ShowLines "fldLineQuantity"
 ShowLines "fldLinePrice"
 ShowLines "fldLineAmount"
 ShowLines "fldLineProductID"
 ShowLines "fldLineID"
 ShowTotal 0, ""
End Sub
' The design's locks do not come through the build: the form sets its own.
Sub Form_Build()
 Set v = ActiveForm.View
 v.Fields("fldOrderNo").Enabled = False
 v.Fields("fldOrderDate").Enabled = False
 v.Fields("fldCustomer").Enabled = False
 v.Fields("fldTotal").Enabled = False
End Sub
' The field takes all its slots again and is emptied before the lines fill it,
' so an order with fewer lines leaves no old ones behind and has room for new ones.
Sub ShowLines(Name)
 Set f = ActiveForm.View.Fields(Name)
 c = "$" & Chr(64 + f.StartCol) & "$"
 f.Range = c & f.StartRow & ":" & c & (f.StartRow + f.MaxRowsCount - 1)
 f.Enabled = Name = "fldLineQuantity"
 f.Clear
 f.Refresh "", 0, 1, "", vmRefreshValues
End Sub
Function IsQuantity(Text)
 IsQuantity = False
 t = Trim(Text)
 If t = "" Or Not IsNumeric(t) Then Exit Function
 For i = 1 To Len(t)
  If InStr("0123456789", Mid(t, i, 1)) = 0 Then Exit Function
 Next
 If Len(t) > 6 Then Exit Function
 If CLng(t) < 1 Or CLng(t) > 100000 Then Exit Function
 IsQuantity = True
End Function
' The amounts and the total from the cells; line Typed counts with
' Quantity, the text being typed that the cell does not hold yet. They go in
' as numbers, which the cells' format shows with two decimals, so that the
' card's export and a sum over it take them as numbers.
Sub ShowTotal(Typed, Quantity)
 Set v = ActiveForm.View
 total = 0
 For i = 1 To LineSlots
  q = v.Fields("fldLineQuantity").value(i)
  If i = Typed Then q = Quantity
  p = v.Fields("fldLinePrice").value(i)
  If IsQuantity(q) And IsNumeric(p) Then
   amount = Round(CDbl(q) * CDbl(p), 2)
   v.Fields("fldLineAmount").value(i) = amount
   total = total + amount
  End If
 Next
 v.Fields("fldTotal").value = total
End Sub
' A quantity must be a positive whole number; a refused one keeps the cell's former text.
Function Form_FieldChange(Value, Field)
 If Field <> "fldLineQuantity" Then Exit Function
 If Trim(Value) <> "" And Not IsQuantity(Value) Then
  MsgBox "The quantity must be a positive whole number.", vbExclamation, "Order"
  Form_FieldChange = True
  Exit Function
 End If
 ShowTotal ActiveForm.View.Fields("fldLineQuantity").GetIndex(Grid.Row, 2), Value
 Changed = True
End Function
' The line of the active cell, or else the first line without a product; 0 when none.
Function ChosenLine()
 Set v = ActiveForm.View
 ChosenLine = v.Fields("fldLineQuantity").GetIndex(Grid.Row, 2)
 If ChosenLine > 0 Then Exit Function
 For i = 1 To LineSlots
  If Trim(v.Fields("fldLineProductID").value(i)) = "" Then
   ChosenLine = i
   Exit Function
  End If
 Next
End Function
' The pick list of products, shown modally; a double click or Enter picks a row, Esc cancels.
Sub PickProduct()
 ShowForm
 If Not ActiveForm.EditEnabled Then
  MsgBox "Choose Document > Modify to change the order's lines.", vbInformation, "Order"
  Exit Sub
 End If
 PickProductFor ChosenLine()
End Sub
Sub PickProductFor(n)
 Set v = ActiveForm.View
 If n = 0 Then
  MsgBox "Every line of this order is taken.", vbExclamation, "Order"
  Exit Sub
 End If
 ' Over the middle of the order card, which stays in sight around it.
 If ModalForm.Show("ProductPick", vmModal + vmMenu, 0.1, 0.08, 0.9, 0.92) < 1 Then Exit Sub
 Set pick = Forms.Item("ProductPick").View
 k = ModalForm.Param(1) - 2
 id = Trim(pick.Fields("fldPickID").value(k))
 If k < 1 Or id = "" Then Exit Sub
 v.Fields("fldLineProductID").value(n) = id
 v.Fields("fldLineProduct").value(n) = pick.Fields("fldPickName").value(k)
 v.Fields("fldLinePrice").value(n) = pick.Fields("fldPickPrice").value(k)
 If Not IsQuantity(v.Fields("fldLineQuantity").value(n)) Then v.Fields("fldLineQuantity").value(n) = 1
 ShowTotal 0, ""
 Changed = True
End Sub
Sub Form_ObjClick(Name, ID, Copy, Field)
 If Name = "btnPickProduct" Then PickProduct
End Sub
Sub Form_Popup()
 PickProduct
End Sub
' Insert Row: a new line in the first free slot, its product chosen from the pick list.
Sub Form_InsertRow()
 ShowForm
 Set v = ActiveForm.View
 n = 0
 For i = LineSlots To 1 Step -1
  If Trim(v.Fields("fldLineProductID").value(i)) = "" Then n = i
 Next
 PickProductFor n
End Sub
' Delete Row: the line clicked leaves the card, the lines below move up; Update (F12)
' deletes it from the order.
Sub Form_DeleteRow()
 ShowForm
 Set v = ActiveForm.View
 If Not ActiveForm.EditEnabled Then
  MsgBox "Choose Document > Modify to change the order's lines.", vbInformation, "Order"
  Exit Sub
 End If
 n = v.Fields("fldLineQuantity").GetIndex(Grid.Row, 2)
 If n > 0 Then
  If Trim(v.Fields("fldLineProductID").value(n)) = "" Then n = 0
 End If
 If n = 0 Then
  MsgBox "Click a line of the order first.", vbInformation, "Order"
  Exit Sub
 End If
 line = Trim(v.Fields("fldLineID").value(n))
 If line <> "" Then Removed = Removed & "," & CLng(line)
 For Each name In Array("fldLineProduct", "fldLineQuantity", "fldLinePrice", "fldLineAmount", "fldLineProductID", "fldLineID")
  Set f = v.Fields(name)
  For i = n To LineSlots - 1
   f.value(i) = f.value(i + 1)
  Next
  f.value(LineSlots) = ""
 Next
 ShowTotal 0, ""
 Changed = True
 Sys.Status "Line removed: Update (F12) saves the order"
End Sub
Sub Form_Update()
 ShowForm
 SaveCard True
End Sub
' Every line is checked before anything is written, and the saving asked about when Ask;
' the writes are one transaction.
Sub SaveCard(Ask)
 Set v = ActiveForm.View
 If v.EndEdit Then Exit Sub
 count = 0
 For i = 1 To LineSlots
  q = Trim(v.Fields("fldLineQuantity").value(i))
  If Trim(v.Fields("fldLineProductID").value(i)) = "" Then
   If q <> "" Then
    MsgBox "Line " & i & " has no product: choose one first.", vbExclamation, "Order"
    Exit Sub
   End If
  ElseIf Not IsQuantity(q) Then
   MsgBox "The quantity of line " & i & " must be a positive whole number.", vbExclamation, "Order"
   Exit Sub
  Else
   count = count + 1
  End If
 Next
 order = v.Fields("fldOrderNo").value
 If count = 0 Then
  MsgBox "An order keeps at least one line.", vbExclamation, "Order"
  Exit Sub
 End If
 If Ask Then
  If MsgBox("Save the " & count & " lines of order " & order & "?", vbYesNo + vbQuestion, "Order") <> vbYes Then Exit Sub
 End If
 v.Query "SELECT LineID, OrderID, ProductID, Quantity, UnitPrice FROM OrderLines WHERE OrderID = {fldOrderNo}", 3, 2
 Set rs = v.RS(3)
 WS.BeginTrans
 On Error Resume Next
 For Each line In Split(Mid(Removed, 2), ",")
  If Err.Number = 0 Then
   rs.FindFirst "LineID = " & CLng(line)
   If Not rs.NoMatch Then rs.Delete
  End If
 Next
 For i = 1 To LineSlots
  id = Trim(v.Fields("fldLineProductID").value(i))
  If id <> "" And Err.Number = 0 Then
   line = Trim(v.Fields("fldLineID").value(i))
   If line = "" Then
    rs.AddNew
    rs.Fields("OrderID").Value = CLng(order)
   Else
    rs.FindFirst "LineID = " & CLng(line)
    rs.Edit
   End If
   rs.Fields("ProductID").Value = CLng(id)
   rs.Fields("Quantity").Value = CLng(Trim(v.Fields("fldLineQuantity").value(i)))
   rs.Fields("UnitPrice").Value = CDbl(v.Fields("fldLinePrice").value(i))
   rs.Update
  End If
 Next
 If Err.Number <> 0 Then
  problem = Err.Description
  On Error GoTo 0
  WS.Rollback
  MsgBox "The lines of order " & order & " were not saved: " & problem, vbCritical, "Order"
  Exit Sub
 End If
 On Error GoTo 0
 WS.CommitTrans
 MsgBox "The lines of order " & order & " were saved.", vbInformation, "Order"
 ShowRecord
End Sub
'Changed is True while the form shows values typed and not saved.
Dim Changed
'True when the form may go on to a move or Refresh that would drop what was typed.
Function ChangesSettled()
 ShowForm
 ChangesSettled = True
 If Not ActiveForm.EditEnabled Then Exit Function
 If ActiveForm.View.EndEdit Then
  ChangesSettled = False
  Exit Function
 End If
 If Not Changed Then Exit Function
 Select Case MsgBox("Save the changes first?" & vbCrLf & "No drops them; Cancel stays here.", vbYesNoCancel + vbQuestion, "Order")
  Case vbYes
   SaveCard False
   ChangesSettled = Not Changed
  Case vbNo
   Changed = False
  Case Else
   ChangesSettled = False
 End Select
End Function
'True keeps the form shown: another form was asked for and the user chose Cancel at the question.
Function KeepShown()
 KeepShown = Not ChangesSettled()
End Function
'A close goes on whatever this does (File > Exit, the window's close): what was typed and not
'saved is saved or dropped as the user says.
Sub Form_Hide()
 If Not ActiveForm.EditEnabled Then Exit Sub
 ShowForm
 ActiveForm.View.EndEdit
 If Not Changed Then Exit Sub
 If MsgBox("Save the changes first?", vbYesNo + vbQuestion, "Order") = vbYes Then SaveCard False
 Changed = False
End Sub
Sub Form_Show()
 If ActiveForm.View.Query("SELECT o.OrderID, o.OrderDate, c.CompanyName FROM Orders o JOIN Customers c ON c.CustomerID = o.CustomerID ORDER BY o.OrderID", 0, 2) Then ShowRecord
End Sub
'Refresh reads the records again and stays on the one shown.
Sub Form_Refresh()
 If Not ChangesSettled() Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 key = Empty
 If Not (rs.EOF Or rs.BOF) Then key = rs.Fields("OrderID").Value
 If Not ActiveForm.View.Query("SELECT o.OrderID, o.OrderDate, c.CompanyName FROM Orders o JOIN Customers c ON c.CustomerID = o.CustomerID ORDER BY o.OrderID", 0, 2) Then Exit Sub
 GoToKey key
End Sub
Sub GoToKey(Key)
 Set v = ActiveForm.View
 If Not IsEmpty(Key) And Not IsNull(Key) And v.RecordCount(0) > 0 Then
  k = CLng(Key)
  v.Find k, "OrderID"
 End If
 ShowRecord
End Sub
Sub Form_GoTop()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 ActiveForm.View.RS(0).MoveFirst : ShowRecord
End Sub
Sub Form_GoBottom()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 ActiveForm.View.RS(0).MoveLast : ShowRecord
End Sub
Sub Form_GoNext()
 StepRecord True
End Sub
Sub Form_GoPrevious()
 StepRecord False
End Sub
'One record on or back, staying on the last or the first.
Sub StepRecord(Forward)
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 If Forward Then
  rs.MoveNext
  If rs.EOF Then rs.MoveLast
 Else
  rs.MovePrevious
  If rs.BOF Then rs.MoveFirst
 End If
 ShowRecord
End Sub
' Find: the order of the number asked for, checked as digits before it is converted.
Sub Form_Find()
 If Not ChangesSettled() Then Exit Sub
 t = Trim(InputBox("Order number:", "Find"))
 If t = "" Then Exit Sub
 For i = 1 To Len(t)
  If InStr("0123456789", Mid(t, i, 1)) = 0 Then
   MsgBox "An order number is a whole number.", vbExclamation, "Find"
   Exit Sub
  End If
 Next
 If Len(t) > 9 Then
  MsgBox "There is no order " & t & ".", vbInformation, "Find"
  Exit Sub
 End If
 k = CLng(t)
 If ActiveForm.View.Find(k, "OrderID") Then
  ShowRecord
 Else
  MsgBox "There is no order " & k & ".", vbInformation, "Find"
 End If
End Sub
