INSERT INTO tm_item VALUES ('A1', 'Semen 50 kg', '0000-00-00');
