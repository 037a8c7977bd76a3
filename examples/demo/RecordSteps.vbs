Sub Form_Show()
 If ActiveForm.View.Query("@QUERY@", 0, 2) Then ShowRecord
End Sub
'Refresh reads the records again and stays on the one shown.
Sub Form_Refresh()
 Set rs = ActiveForm.View.RS(0)
 key = Empty
 If Not (rs.EOF Or rs.BOF) Then key = rs.Fields("@KEY@").Value
 If Not ActiveForm.View.Query("@QUERY@", 0, 2) Then Exit Sub
 GoToKey key
End Sub
Sub GoToKey(Key)
 Set v = ActiveForm.View
 If Not IsEmpty(Key) And Not IsNull(Key) And v.RecordCount(0) > 0 Then
  k = CLng(Key)
  v.Find k, "@KEY@"
 End If
 ShowRecord
End Sub
Sub Form_GoTop()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 ActiveForm.View.RS(0).MoveFirst : ShowRecord
End Sub
Sub Form_GoBottom()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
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
